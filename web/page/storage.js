// The profiles: the data folder's files live in memory and are kept in the browser's IndexedDB, a
// record a file or folder, as earlier pages kept them. They are read before the game starts; after
// each save the game hands them back (storeFiles) and goes on once the files that changed are
// kept, or that failed, which the bar says each time. A browser that keeps no site data leaves the
// profiles in memory for the tab's life. The tabs of the page tell each other what they kept, and
// each reads those files again before its next save: the last edit of each file wins.
/* exported frambergStorage */
function frambergStorage(parts) {
  "use strict";

  const root = "/data";
  // The database of the page's earlier versions, so that the names they kept stay.
  const kept = { database: root, version: 21, store: "FILE_DATA" };
  // The browser answers in milliseconds; past this it is taken as not answering.
  const answerMs = 3000;
  const lasting = "names and colours last until you close the tab.";
  // Whether the browser keeps site data, and the open database, if it is open.
  let keeps = false;
  let database = null;
  // What IndexedDB holds as far as this tab knows, by path: a folder (null) or a file's bytes.
  const known = new Map();
  let saves = 0;
  let failures = 0;
  // Each reading and each store in turn, so that none sees the files half changed.
  let turn = Promise.resolve();
  const inTurn = (job) => (turn = turn.then(job, job));
  // The other tabs of the page, once this one keeps profiles.
  let tabs = null;

  // A request's answer; one that throws, fails, or does not come in time rejects.
  const answered = (request) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(
        () => reject(new DOMException("the browser's storage did not answer", "TimeoutError")),
        answerMs,
      );
      const end = (settle) => (value) => {
        clearTimeout(timer);
        settle(value);
      };
      try {
        request(end(resolve), end(reject));
      } catch (error) {
        end(reject)(error);
      }
    });

  const open = () =>
    answered((resolve, reject) => {
      if (typeof indexedDB === "undefined") throw new Error("this browser has no IndexedDB");
      const opening = indexedDB.open(kept.database, kept.version);
      opening.onupgradeneeded = () => {
        const store = opening.result.objectStoreNames.contains(kept.store)
          ? opening.transaction.objectStore(kept.store)
          : opening.result.createObjectStore(kept.store);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp");
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });

  // A database the browser closed (its site data cleared) is opened again, and the next save
  // keeps every file.
  async function opened() {
    if (!database) {
      database = await open();
      database.onclose = () => {
        database = null;
        known.clear();
      };
    }
  }

  // One transaction on the store: `use` makes its requests, and the result of the last one is
  // the answer once the whole transaction is complete. An abort (a full disk, a quota) or no
  // answer in time rejects.
  const transaction = (mode, use) =>
    answered((resolve, reject) => {
      const each = database.transaction(kept.store, mode);
      const request = use(each.objectStore(kept.store));
      each.oncomplete = () => resolve(request && request.result);
      each.onabort = () => reject(each.error || new Error("the browser gave up the save"));
    });

  // The files and folders in memory, by path.
  function inMemory() {
    const found = new Map();
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === "." || name === "..") continue;
        const path = `${folder}/${name}`;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          found.set(path, null);
          walk(path);
        } else {
          found.set(path, FS.readFile(path));
        }
      }
    };
    walk(root);
    return found;
  }

  const same = (a, b) =>
    a === b ||
    (a instanceof Uint8Array &&
      b instanceof Uint8Array &&
      a.length === b.length &&
      a.every((byte, i) => byte === b[i]));

  // Puts a kept record into memory, or takes it out (undefined); a folder before its files, a
  // file before its folder.
  function place(path, contents) {
    const here = FS.analyzePath(path).exists;
    if (contents === undefined) {
      if (!here) return;
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
      else FS.unlink(path);
    } else if (contents === null) {
      if (!here) FS.mkdirTree(path);
    } else {
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, contents);
    }
  }

  // Reads every kept record again; one this tab has not changed since takes the kept one.
  async function readKept() {
    await opened();
    const records = new Map();
    let keys;
    const values = await transaction("readonly", (store) => {
      keys = store.getAllKeys();
      return store.getAll();
    });
    keys.result.forEach((key, i) => {
      if (typeof key === "string" && key.startsWith(`${root}/`)) {
        records.set(key, values[i].contents === undefined ? null : values[i].contents);
      }
    });
    const here = inMemory();
    const paths = [...new Set([...records.keys(), ...known.keys()])].sort();
    const unchanged = paths.filter((path) => same(here.get(path), known.get(path)));
    for (const path of unchanged.filter((path) => records.has(path))) {
      place(path, records.get(path));
    }
    for (const path of unchanged.filter((path) => !records.has(path)).reverse()) place(path);
    known.clear();
    records.forEach((contents, path) => known.set(path, contents));
  }

  // Writes what changed in memory since it was last read or kept, and only that.
  async function keepChanges() {
    const here = inMemory();
    const changed = [...here.keys()].filter((path) => !same(here.get(path), known.get(path)));
    const gone = [...known.keys()].filter((path) => !here.has(path));
    if (changed.length + gone.length === 0) return;
    await opened();
    await transaction("readwrite", (store) => {
      let request = null;
      for (const path of changed) {
        const stat = FS.stat(path);
        const record = { timestamp: stat.mtime, mode: stat.mode };
        if (here.get(path) !== null) record.contents = here.get(path);
        request = store.put(record, path);
      }
      for (const path of gone) request = store.delete(path);
      return request;
    });
    for (const path of changed) known.set(path, here.get(path));
    for (const path of gone) known.delete(path);
    if (tabs) tabs.postMessage("kept");
  }

  const reason = (error) =>
    error && error.name === "QuotaExceededError"
      ? "the browser's storage for this page is full"
      : (error && error.message) || String(error);

  function storeFiles() {
    if (!keeps) {
      saves++;
      return Promise.resolve();
    }
    return inTurn(async () => {
      try {
        await keepChanges();
        if (failures > 0) parts.bar.storage("");
        failures = 0;
      } catch (error) {
        failures++;
        console.warn("framberg: the profiles could not be stored:", error);
        const count = failures > 1 ? `${failures} saves failed` : "A save failed";
        parts.bar.storage(`${count}: ${reason(error)}; ${lasting}`);
      }
      saves++;
    });
  }

  // Another tab kept what it changed: this one reads it before its next save.
  function listen() {
    if (typeof BroadcastChannel !== "function") return;
    tabs = new BroadcastChannel("framberg");
    tabs.onmessage = () =>
      inTurn(() =>
        readKept().catch((error) => console.warn("framberg: another tab's profiles:", error)),
      );
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(root);
    addRunDependency("profiles");
    inTurn(async () => {
      try {
        await readKept();
        keeps = true;
        listen();
      } catch (error) {
        console.warn("framberg: the browser keeps no profiles:", error);
        const why =
          error.name === "TimeoutError" ? "'s storage does not answer" : " keeps no site data here";
        parts.bar.storage(`Your browser${why}: ${lasting}`);
      }
      removeRunDependency("profiles");
    });
  });

  return { storeFiles, saves: () => saves };
}
