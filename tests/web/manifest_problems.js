// What keeps the page's manifest from making an installable app: its fields, and icons
// that load at the sizes it gives. Run in the page by both browser runners.
async function manifestProblems() {
  const found = [];
  const link = document.querySelector('link[rel="manifest"]');
  const manifest = await (await fetch(link.href)).json();
  if (manifest.name !== '円周角の定理')
    found.push(`name "${manifest.name}"`);
  if (manifest.display !== 'standalone')
    found.push(`display "${manifest.display}"`);
  if (manifest.orientation !== 'landscape')
    found.push(`orientation "${manifest.orientation}"`);
  if (!manifest.start_url)
    found.push('no start_url');
  const sizes = new Set();
  for (const icon of manifest.icons || []) {
    const image = new Image();
    image.src = new URL(icon.src, link.href).href;
    try {
      await image.decode();
    } catch {
      found.push(`icon ${icon.src} does not load`);
      continue;
    }
    if (`${image.naturalWidth}x${image.naturalHeight}` !== icon.sizes)
      found.push(`icon ${icon.src} is ${image.naturalWidth}x${image.naturalHeight}`);
    sizes.add(icon.sizes);
  }
  for (const needed of ['192x192', '512x512']) {
    if (!sizes.has(needed))
      found.push(`no ${needed} icon`);
  }
  return found;
}
