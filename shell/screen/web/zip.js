// zip.js -- a whole tree in and out of the page's home: Download all puts the file
// browser's current directory (or the home) into one .zip; an uploaded .zip and an
// uploaded folder rebuild their trees in it. The zip library (jszip.js, Debian's JSZip)
// is fetched when first needed.
(function () {
  const page = Module.tilkaPage;
  // What one zip may unpack to: a game's folder is far smaller, a zip bomb is not.
  const MAX_BYTES = 256 * 1024 * 1024;
  const MAX_FILES = 20000;
  let loading = null;

  function library() {
    if (!loading) {
      loading = new Promise(function (resolve, reject) {
        const script = document.createElement('script');
        script.src = 'jszip.js';
        script.onload = function () {
          resolve(window.JSZip);
        };
        script.onerror = function () {
          loading = null;
          reject(new Error('jszip.js could not be loaded'));
        };
        document.head.appendChild(script);
      });
    }
    return loading;
  }

  // The files of a zip as {name, data}, its directories kept in the names.
  async function zipEntries(file) {
    const JSZip = await library();
    const zip = await JSZip.loadAsync(await file.arrayBuffer());
    const entries = [];
    let bytes = 0;
    for (const item of Object.values(zip.files)) {
      // Directories come with their files; the Finder's resource copies are no files of the game.
      if (item.dir || item.name.startsWith('__MACOSX/')) continue;
      if (entries.length >= MAX_FILES) throw new Error('it holds more than ' + MAX_FILES + ' files');
      const data = await item.async('uint8array');
      bytes += data.length;
      if (bytes > MAX_BYTES) throw new Error('it unpacks to more than ' + (MAX_BYTES >> 20) + ' MB');
      entries.push({name: item.name.replace(/\/+$/, ''), data: data});
    }
    return entries;
  }
  Module.tilkaZipEntries = zipEntries;

  async function downloadAll() {
    const dir = page.uploadDir();
    let JSZip;
    try {
      JSZip = await library();
    } catch (e) {
      return page.say(e.message);
    }
    const zip = new JSZip();
    const names = page.homeFiles(dir, '', []);
    for (const name of names) zip.file(name, FS.readFile(dir + '/' + name), {binary: true});
    const blob = await zip.generateAsync({type: 'blob', compression: 'DEFLATE', compressionOptions: {level: 6}});
    page.saveBlob(blob, dir.split('/').pop() + '.zip');
    page.say('Downloaded ' + names.length + ' files of ' + dir + ' as ' + dir.split('/').pop() + '.zip.');
  }

  const folderPicker = document.getElementById('upload-folder-files');
  page.button('download-all', downloadAll);
  page.button('upload-folder', function () {
    folderPicker.click();
  });
  folderPicker.addEventListener('change', async function () {
    const files = Array.from(folderPicker.files);
    folderPicker.value = '';
    const entries = [];
    for (const file of files)
      entries.push({name: file.webkitRelativePath || file.name, data: new Uint8Array(await file.arrayBuffer())});
    await page.putFiles(entries);
  });
})();
