// The page side of app/WebHost.cpp (linked with --js-library): window.featherfallHost, the object
// through which the page that embeds the game talks to it, and the analytics queue. What a host may
// put on that object, and what the game adds to it, is in docs/PUBLISHING.md.
mergeInto(LibraryManager.library, {
  $FFHost: {
    // Events kept while they cannot be sent; beyond this the oldest go.
    maxQueue: 200,
    // Events in one request.
    batch: 50,
    // Events that come together (a level's end) leave together.
    delayMs: 1000,
    queueKey: 'featherfall-analytics.queue',
    installKey: 'featherfall-analytics.install',
    version: '',
    collector: null,
    installId: null,
    queue: [],
    timer: null,
    sending: false,

    host: function() {
      var h = window['featherfallHost'];
      return h && typeof h === 'object' ? h : null;
    },

    // A hook of the host's, if it has one; what it throws is the host's and must not stop the game.
    call: function(name, arg) {
      var h = FFHost.host();
      if (!h || typeof h[name] !== 'function') return;
      try { h[name](arg); } catch (e) { console.warn('featherfall: the host\'s ' + name + ' failed: ' + e); }
    },

    storage: function() {
      try { return window.localStorage; } catch (e) { return null; }
    },

    // Only an http(s) address counts; anything else is ignored with one line on the console.
    collectorUrl: function() {
      var given = null;
      try { given = new URLSearchParams(location.search).get('collector'); } catch (e) {}
      var h = FFHost.host();
      if (!given && h && typeof h['collector'] === 'string') given = h['collector'];
      if (!given) return null;
      try {
        var url = new URL(given, location.href);
        if (url.protocol === 'http:' || url.protocol === 'https:') return url.href;
      } catch (e) {}
      console.warn('featherfall: analytics collector ignored (not an http or https address): ' + given);
      return null;
    },

    // A random id for this browser's copy of the game, nothing else: it names no person or device.
    install: function() {
      var s = FFHost.storage(), id = null;
      try { id = s && s.getItem(FFHost.installKey); } catch (e) {}
      if (id && /^[0-9a-f]{32}$/.test(id)) return id;
      var bytes = new Uint8Array(16);
      crypto.getRandomValues(bytes);
      id = Array.prototype.map.call(bytes, function(b) { return (b + 256).toString(16).slice(1); }).join('');
      try { if (s) s.setItem(FFHost.installKey, id); } catch (e) {}
      return id;
    },

    load: function() {
      var s = FFHost.storage();
      try {
        var q = s && JSON.parse(s.getItem(FFHost.queueKey) || '[]');
        if (Array.isArray(q)) FFHost.queue = q.slice(-FFHost.maxQueue);
      } catch (e) { FFHost.queue = []; }
    },

    // The queue outlives the page: events made offline, or just before the page closed, go next time.
    save: function() {
      var s = FFHost.storage();
      try {
        if (!s) return;
        if (FFHost.queue.length) s.setItem(FFHost.queueKey, JSON.stringify(FFHost.queue));
        else s.removeItem(FFHost.queueKey);
      } catch (e) {}
    },

    add: function(event) {
      if (!FFHost.collector) return;
      event['install'] = FFHost.installId;
      event['version'] = FFHost.version;
      event['time'] = Date.now();
      FFHost.queue.push(event);
      if (FFHost.queue.length > FFHost.maxQueue) FFHost.queue.splice(0, FFHost.queue.length - FFHost.maxQueue);
      FFHost.save();
      if (FFHost.timer !== null) return;
      FFHost.timer = setTimeout(function() {
        FFHost.timer = null;
        FFHost.flush();
      }, FFHost.delayMs);
    },

    // Sends what is queued, a batch at a time, while the browser says it is online.
    flush: function() {
      if (!FFHost.collector || FFHost.sending) return;
      while (FFHost.queue.length && navigator.onLine !== false) {
        var events = FFHost.queue.slice(0, FFHost.batch);
        // text/plain keeps it a simple request: no preflight, which a beacon cannot make.
        var body = JSON.stringify({ 'events': events });
        if (typeof navigator.sendBeacon === 'function') {
          var taken = false;
          var blob = new Blob([body], { type: 'text/plain;charset=UTF-8' });
          try { taken = navigator.sendBeacon(FFHost.collector, blob); } catch (e) {}
          if (!taken) return;  // the browser's beacon budget is spent: next time
          FFHost.queue.splice(0, events.length);
          FFHost.save();
        } else {
          FFHost.sending = true;
          fetch(FFHost.collector, {
            method: 'POST', body: body, keepalive: true, mode: 'no-cors', credentials: 'omit',
            headers: { 'Content-Type': 'text/plain;charset=UTF-8' }
          }).then(function() {
            FFHost.queue.splice(0, events.length);
            FFHost.save();
            FFHost.sending = false;
            FFHost.flush();
          }, function() { FFHost.sending = false; });
          return;
        }
      }
    },
  },

  ff_host_init__deps: ['$FFHost'],
  ff_host_init: function(version) {
    FFHost.version = UTF8ToString(version);
    FFHost.collector = FFHost.collectorUrl();
    if (FFHost.collector) {
      FFHost.installId = FFHost.install();
      FFHost.load();
      window.addEventListener('online', function() { FFHost.flush(); });
      // A page on its way out sends what it has while it still can.
      document.addEventListener('visibilitychange', function() { if (document.hidden) FFHost.flush(); });
      window.addEventListener('pagehide', function() { FFHost.flush(); });
      FFHost.flush();
    }
    var h = FFHost.host();
    if (h) {
      h['setPaused'] = function(paused) { Module['_ff_host_set_paused'](paused ? 1 : 0); };
      h['setMuted'] = function(muted) { Module['_ff_host_set_muted'](muted ? 1 : 0); };
    }
  },

  ff_host_has_ads__deps: ['$FFHost'],
  ff_host_has_ads: function() {
    var h = FFHost.host();
    return h && typeof h['showRewardedAd'] === 'function' ? 1 : 0;
  },

  // Only true means watched to the end; any other answer, a rejection or a throw is no reward.
  ff_host_show_ad__deps: ['$FFHost'],
  ff_host_show_ad: function() {
    var answered = false;
    var answer = function(code) {
      if (answered) return;
      answered = true;
      Module['_ff_host_ad_answer'](code);
    };
    try {
      Promise.resolve(FFHost.host()['showRewardedAd']()).then(function(watched) {
        answer(watched === true ? 0 : 1);
      }, function(e) {
        console.warn('featherfall: the rewarded ad failed: ' + e);
        answer(2);
      });
    } catch (e) {
      console.warn('featherfall: the rewarded ad failed: ' + e);
      answer(2);
    }
  },

  ff_host_notify__deps: ['$FFHost'],
  ff_host_notify: function(hook, json) {
    FFHost.call(UTF8ToString(hook), JSON.parse(UTF8ToString(json)));
  },

  ff_host_event__deps: ['$FFHost'],
  ff_host_event: function(json) {
    FFHost.add(JSON.parse(UTF8ToString(json)));
  },
});
