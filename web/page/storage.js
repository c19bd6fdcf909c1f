// The profiles: in IndexedDB, read before the game starts and written back right after each save
// (every save ends by renaming its new file into place).
/* exported frambergStorage */
function frambergStorage() {
  "use strict";

  let saving = false;
  let saveAgain = false;
  let saves = 0;

  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    FS.syncfs(false, (error) => {
      if (error) console.warn("framberg: the profiles could not be stored:", error);
      saving = false;
      saves++;
      if (saveAgain) {
        saveAgain = false;
        save();
      }
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    const rename = FS.rename;
    FS.rename = (from, to) => {
      rename(from, to);
      save();
    };
    addRunDependency("profiles");
    FS.syncfs(true, (error) => {
      if (error) console.warn("framberg: the stored profiles could not be read:", error);
      removeRunDependency("profiles");
    });
  });

  return { saves: () => saves };
}
