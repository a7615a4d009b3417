// What a screen reader would find in the page, read from the DOM where the browser lets no
// driver read its accessibility tree: each element that is neither hidden nor inside an
// aria-hidden part (shadow roots included) and has a role, with its name and states.
function controlsSeen() {
  const seen = [];
  const walk = (node) => {
    for (const child of node.children) {
      if (child.hidden || child.getAttribute('aria-hidden') === 'true' ||
          getComputedStyle(child).display === 'none' || child.tagName === 'SCRIPT' ||
          child.tagName === 'DIALOG' && !child.open)
        continue;
      const role = child.getAttribute('role') ||
          {BUTTON: 'button', INPUT: 'textbox', SPAN: 'text', P: 'text'}[child.tagName] || null;
      if (role) {
        const describedBy = child.getAttribute('aria-describedby');
        const description = describedBy ? document.getElementById(describedBy) : null;
        seen.push({
          role: role === 'button' && child.hasAttribute('aria-pressed') ? 'mode' : role,
          name: (child.getAttribute('aria-label') || (role === 'application' ? '' : child.textContent)).trim(),
          description: description ? description.textContent : '',
          checked: child.getAttribute('aria-checked'),
          disabled: child.disabled === true,
          focused: child === document.activeElement,
          live: child.getAttribute('aria-live') || (role === 'status' ? 'polite' : null),
          text: child.textContent,
          outline: child === document.activeElement ? getComputedStyle(child).outlineStyle : null,
        });
      }
      if (child.shadowRoot)
        walk(child.shadowRoot);
      if (role !== 'button' && role !== 'text')
        walk(child);
    }
  };
  walk(document.body);
  return seen;
}

// A screen reader's press: a click on the element it found by that name.
function pressControl(name) {
  const node = Array.from(document.querySelectorAll('#controls [role], #controls button'))
                   .find((n) => (n.getAttribute('aria-label') || n.textContent).trim() === name);
  if (node)
    node.click();
  return Boolean(node);
}
