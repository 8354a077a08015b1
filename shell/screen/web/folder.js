// folder.js -- Open folder: a folder of the disk (the File System Access API) mirrored
// as a directory of the home. Its files are read in when it is opened and again before
// the suite lists it; each keeping of the home (after every save) first writes the files
// changed in the mirror through to the disk. The folder's handle is kept in IndexedDB:
// on the next visit it is opened again at once when the browser still allows it, else
// by one click on its Reopen button.
(function () {
  const page = Module.tilkaPage;
  const openButton = document.getElementById('open-folder');
  const reopenButton = document.getElementById('reopen-folder');
  const DB = 'tilka-folders';
  const folders = new Map(); // mirror path -> {handle, mirror, synced: Map(relative path -> state)}
  let waiting = []; // folders kept from a visit before, whose permission is to be asked

  function homeReady() {
    return new Promise(function (resolve) {
      (function check() {
        if (Module.tilkaHomeReady) resolve();
        else setTimeout(check, 50);
      })();
    });
  }

  // --- the handles kept in IndexedDB -----------------------------------------------------
  function db() {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open(DB, 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore('folders', {keyPath: 'mirror'});
      };
      request.onsuccess = function () {
        resolve(request.result);
      };
      request.onerror = function () {
        reject(request.error);
      };
    });
  }

  async function store(mode, action) {
    const base = await db();
    try {
      return await new Promise(function (resolve, reject) {
        const t = base.transaction('folders', mode);
        const request = action(t.objectStore('folders'));
        t.oncomplete = function () {
          resolve(request.result);
        };
        t.onerror = t.onabort = function () {
          reject(t.error);
        };
      });
    } finally {
      base.close();
    }
  }

  // --- the mirror -------------------------------------------------------------------------
  function removeTree(path) {
    if (!page.isDir(path)) return FS.unlink(path);
    for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') removeTree(path + '/' + name);
    FS.rmdir(path);
  }

  function stamp(path) {
    const s = FS.stat(path);
    return s.mtime.getTime() + ':' + s.size;
  }

  // Reads a directory of the disk into the mirror: new and changed files in, files gone
  // from the disk out of it; `deep` goes down into its directories too.
  async function pull(folder, handle, dir, prefix, deep) {
    if (!page.exists(dir)) FS.mkdirTree(dir);
    const seen = new Set();
    for await (const [name, entry] of handle.entries()) {
      if (name.startsWith('.')) continue;
      seen.add(name);
      const path = dir + '/' + name;
      const key = prefix + name;
      if (entry.kind === 'directory') {
        if (page.exists(path) && !page.isDir(path)) FS.unlink(path);
        if (deep || !page.exists(path)) await pull(folder, entry, path, key + '/', deep);
        continue;
      }
      const file = await entry.getFile();
      const known = folder.synced.get(key);
      if (known && known.size === file.size && known.modified === file.lastModified && page.exists(path) &&
          !page.isDir(path) && stamp(path) === known.stamp)
        continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (page.exists(path) && page.isDir(path)) removeTree(path);
      FS.writeFile(path, bytes);
      folder.synced.set(key, {size: file.size, modified: file.lastModified, stamp: stamp(path)});
    }
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || name.startsWith('.') || seen.has(name)) continue;
      removeTree(dir + '/' + name);
      for (const key of folder.synced.keys()) if (key === prefix + name || key.startsWith(prefix + name + '/')) folder.synced.delete(key);
    }
  }

  async function granted(handle, ask) {
    const mode = {mode: 'readwrite'};
    if ((await handle.queryPermission(mode)) === 'granted') return true;
    return ask && (await handle.requestPermission(mode)) === 'granted';
  }

  // The directory handle of a path below the folder, made when missing.
  async function directoryOf(handle, parts) {
    for (const part of parts) handle = await handle.getDirectoryHandle(part, {create: true});
    return handle;
  }

  // Files of the mirror that differ from what was last read or written, as relative paths.
  function changed(folder, dir, prefix, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || name.startsWith('.')) continue;
      const path = dir + '/' + name;
      if (page.isDir(path)) changed(folder, path, prefix + name + '/', out);
      else {
        const known = folder.synced.get(prefix + name);
        if (!known || known.stamp !== stamp(path)) out.push(prefix + name);
      }
    }
    return out;
  }

  // Writes one file of the mirror to the disk. A write that fails leaves the disk's file
  // as it was (the browser writes beside it and moves it over on close), and the mirror
  // takes the disk's file back.
  async function push(folder, key) {
    const parts = key.split('/');
    const name = parts.pop();
    const path = folder.mirror + '/' + key;
    let writable = null;
    try {
      const dir = await directoryOf(folder.handle, parts);
      const fileHandle = await dir.getFileHandle(name, {create: true});
      writable = await fileHandle.createWritable();
      await writable.write(FS.readFile(path));
      await writable.close();
      writable = null;
      const file = await fileHandle.getFile();
      folder.synced.set(key, {size: file.size, modified: file.lastModified, stamp: stamp(path)});
      return true;
    } catch (e) {
      console.error('Tilka: ' + key + ' was not written to the folder:', e);
      if (writable) await writable.abort().catch(function () {});
      try {
        const dir = await directoryOf(folder.handle, parts);
        const file = await (await dir.getFileHandle(name)).getFile();
        FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
        folder.synced.set(key, {size: file.size, modified: file.lastModified, stamp: stamp(path)});
      } catch (gone) {
        FS.unlink(path);
        folder.synced.delete(key);
      }
      return false;
    }
  }

  // Called before the home is kept: false when a changed file could not be written.
  // Files deleted in the mirror stay on the disk (a reset of the home deletes nothing there).
  Module.tilkaWriteThrough = async function () {
    let ok = true;
    for (const folder of folders.values()) {
      if (!page.isDir(folder.mirror)) continue;
      const keys = changed(folder, folder.mirror, '', []);
      if (keys.length === 0) continue;
      if (!(await granted(folder.handle, false))) {
        ok = false;
        continue;
      }
      for (const key of keys) if (!(await push(folder, key))) ok = false;
    }
    return ok;
  };

  // A directory as an absolute path without "." parts or a closing "/".
  function absolute(dir) {
    const parts = [];
    for (const part of (dir.startsWith('/') ? dir : FS.cwd() + '/' + dir).split('/')) {
      if (part === '..') parts.pop();
      else if (part && part !== '.') parts.push(part);
    }
    return '/' + parts.join('/');
  }

  function folderOf(dir) {
    dir = absolute(dir);
    for (const folder of folders.values())
      if (dir === folder.mirror || dir.startsWith(folder.mirror + '/')) return folder;
    return null;
  }
  Module.tilkaInFolder = function (dir) {
    return folderOf(dir) !== null;
  };

  // Before a directory of the home is listed: a mirror's directory is read again.
  Module.tilkaRefreshFolder = async function (dir) {
    dir = absolute(dir);
    const folder = folderOf(dir);
    if (!folder || !(await granted(folder.handle, false))) return;
    const parts = dir === folder.mirror ? [] : dir.slice(folder.mirror.length + 1).split('/');
    let handle = folder.handle;
    try {
      for (const part of parts) handle = await handle.getDirectoryHandle(part);
      await pull(folder, handle, dir, parts.length ? parts.join('/') + '/' : '', false);
    } catch (e) {
      console.error('Tilka: the folder could not be read again:', e);
    }
  };

  // A name for the mirror in the home: the folder's, or with a number when a directory of
  // the home that is not this folder's has it already.
  function mirrorFor(name) {
    const base = page.home + '/' + (name && name !== '.' && name !== '..' && !name.includes('/') ? name : 'folder');
    let mirror = base;
    for (let n = 2; page.exists(mirror) && !folders.has(mirror); ++n) mirror = base + '-' + n;
    return mirror;
  }

  async function attach(handle, mirror) {
    const folder = folders.get(mirror) || {handle: handle, mirror: mirror, synced: new Map()};
    folder.handle = handle;
    await pull(folder, handle, mirror, '', true);
    folders.set(mirror, folder);
    await page.keep();
    page.listFiles();
    page.say('The folder ' + handle.name + ' is ' + mirror + ': saves there are written to the disk.');
    return mirror;
  }

  // Opens a folder's directory handle into the home (the Open folder button's picker
  // gives it; the page's checks give one of the browser's own private storage).
  Module.tilkaOpenFolder = async function (handle) {
    await homeReady();
    if (!(await granted(handle, true))) return page.say('The browser did not allow writing to ' + handle.name + '.');
    let mirror = null;
    for (const folder of folders.values())
      if (await folder.handle.isSameEntry(handle)) mirror = folder.mirror;
    mirror = mirror || mirrorFor(handle.name);
    try {
      await attach(handle, mirror);
      await store('readwrite', function (s) {
        return s.put({mirror: mirror, handle: handle});
      });
    } catch (e) {
      page.say('The folder ' + handle.name + ' could not be read: ' + e.message);
    }
    return mirror;
  };

  async function reopen() {
    const asked = waiting;
    waiting = [];
    reopenButton.hidden = true;
    for (const kept of asked) {
      try {
        if (await granted(kept.handle, true)) await attach(kept.handle, kept.mirror);
        else page.say('The browser did not allow writing to ' + kept.handle.name + '.');
      } catch (e) {
        page.say('The folder ' + kept.handle.name + ' could not be read: ' + e.message);
      }
    }
  }

  // The folders of the visit before: opened at once where still allowed, else by a click.
  async function restore() {
    // After the home: the suite's start does not wait on this.
    await homeReady();
    let kept;
    try {
      kept = await store('readonly', function (s) {
        return s.getAll();
      });
    } catch (e) {
      return;
    }
    for (const k of kept) {
      if (!k.mirror.startsWith(page.home + '/')) continue;
      try {
        if (await granted(k.handle, false)) await attach(k.handle, k.mirror);
        else waiting.push(k);
      } catch (e) {
        waiting.push(k);
      }
    }
    if (waiting.length) {
      reopenButton.textContent = 'Reopen ' + waiting.map(function (k) {
        return k.handle.name;
      }).join(', ');
      reopenButton.hidden = false;
    }
  }

  if (window.showDirectoryPicker) {
    openButton.hidden = false;
    page.button('open-folder', async function () {
      let handle;
      try {
        handle = await window.showDirectoryPicker({id: 'tilka', mode: 'readwrite'});
      } catch (e) {
        return; // the user chose none
      }
      await Module.tilkaOpenFolder(handle);
    });
    page.button('reopen-folder', reopen);
    restore();
  }
})();
