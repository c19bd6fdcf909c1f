// The profiles: in IndexedDB, read before the game starts; the game hands them back after each
// save (storeFiles) and goes on once they are kept.
/* exported frambergStorage */
function frambergStorage() {
  "use strict";

  let saves = 0;

  async function storeFiles() {
    const error = await new Promise((resolve) => FS.syncfs(false, resolve));
    if (error) console.warn("framberg: the profiles could not be stored:", error);
    saves++;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("profiles");
    FS.syncfs(true, (error) => {
      if (error) console.warn("framberg: the stored profiles could not be read:", error);
      removeRunDependency("profiles");
    });
  });

  return { storeFiles, saves: () => saves };
}
