// Records what the page hands the browser to show, and whether the browser opened a tab
// for it; blocked, it opens nothing, as a pop-up blocker does. Run in the page by both
// browser runners.
function watchOpened(blocked) {
  window.openedForTest = [];
  window.tabOpenedForTest = [];
  const open = window.open.bind(window);
  window.open = (url, target) => {
    window.openedForTest.push(url);
    const tab = blocked ? null : open(url, target);
    window.tabOpenedForTest.push(tab !== null);
    return tab;
  };
}
