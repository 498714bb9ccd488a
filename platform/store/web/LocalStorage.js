// The page side of the web store (linked with --js-library): window.localStorage behind three calls
// that never throw. Reading window.localStorage itself throws where site data is switched off, and
// setItem throws when the quota is full or the window is private, so every access is guarded and
// reported as a plain 0 / null to the C++ side, which then keeps the record in memory.
mergeInto(LibraryManager.library, {
  $ffStorage: {
    get: function() {
      try {
        return typeof localStorage !== 'undefined' && localStorage ? localStorage : null;
      } catch (e) {
        return null;
      }
    },
    // One character per byte: any byte string, NULs and broken UTF-8 included, comes back exactly.
    text: function(ptr, length) {
      var s = '';
      for (var i = 0; i < length; ++i) s += String.fromCharCode(HEAPU8[ptr + i]);
      return s;
    },
  },

  ff_local_storage_write__deps: ['$ffStorage'],
  ff_local_storage_write: function(key, keyLength, value, valueLength) {
    var storage = ffStorage.get();
    if (!storage) return 0;
    try {
      storage.setItem(ffStorage.text(key, keyLength), ffStorage.text(value, valueLength));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  ff_local_storage_remove__deps: ['$ffStorage'],
  ff_local_storage_remove: function(key, keyLength) {
    var storage = ffStorage.get();
    if (!storage) return 0;
    try {
      storage.removeItem(ffStorage.text(key, keyLength));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  ff_local_storage_read__deps: ['$ffStorage', 'malloc'],
  ff_local_storage_read: function(prefix, prefixLength, sizeOut) {
    HEAP32[sizeOut >> 2] = 0;
    var storage = ffStorage.get();
    if (!storage) return 0;
    var wanted = ffStorage.text(prefix, prefixLength);
    var texts = [];
    var total = 0;
    try {
      for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key === null || key.lastIndexOf(wanted, 0) !== 0) continue;
        var value = storage.getItem(key);
        if (value === null) continue;
        texts.push(key, value);
        total += 8 + key.length + value.length;
      }
    } catch (e) {
      return 0;
    }
    var buffer = _malloc(total > 0 ? total : 1);
    if (!buffer) return 0;
    var at = buffer;
    texts.forEach(function(t) {
      var n = t.length;
      HEAPU8[at] = n & 255;
      HEAPU8[at + 1] = (n >> 8) & 255;
      HEAPU8[at + 2] = (n >> 16) & 255;
      HEAPU8[at + 3] = (n >>> 24) & 255;
      // This store writes one byte per character; a character above 255 was put there by someone
      // else and comes back altered rather than breaking the buffer.
      for (var j = 0; j < n; ++j) HEAPU8[at + 4 + j] = t.charCodeAt(j) & 255;
      at += 4 + n;
    });
    HEAP32[sizeOut >> 2] = total;
    return buffer;
  },
});
