// Runs inside the game's module before main: the data directory lives in the browser's
// IndexedDB, loaded into memory before the game opens its store.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountBrowserStorage() {
  var dir = Module.dataDir || '/data';
  FS.mkdirTree(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (err) {
    console.warn('deadtown: no lasting storage in this browser, progress lasts until the tab closes: ' + err);
    return;
  }
  addRunDependency('load-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('deadtown: cannot read the stored progress: ' + err);
    removeRunDependency('load-store');
  });
});
