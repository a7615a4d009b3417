// Records what the page hands the browser to show (each PDF's URL), and for each tab the
// page asks for whether the browser opened it and whether the press that asked was still
// in force (its user activation); blocked, it opens nothing, as a pop-up blocker does. Run
// in the page by both browser runners.
function watchOpened(blocked) {
  window.openedForTest = [];
  window.tabOpenedForTest = [];
  window.tabInPressForTest = [];
  const open = window.open.bind(window);
  window.open = (url, target) => {
    if (url && !window.openedForTest.includes(url))
      window.openedForTest.push(url);
    window.tabInPressForTest.push(!navigator.userActivation || navigator.userActivation.isActive);
    const tab = blocked ? null : open(url, target);
    window.tabOpenedForTest.push(tab !== null);
    return tab;
  };
  const create = URL.createObjectURL;
  URL.createObjectURL = (object) => {
    const url = create.call(URL, object);
    if (object.type === 'application/pdf')
      window.openedForTest.push(url);
    return url;
  };
}
