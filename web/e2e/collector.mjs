// An analytics collector for the browser tests: an HTTP server on 127.0.0.1 that keeps every request
// it is sent and the events of every batch.
import http from 'node:http';

export function startCollector() {
  const events = [];
  const requests = [];
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      requests.push({ method: req.method, url: req.url, type: req.headers['content-type'] || '' });
      if (req.method === 'POST') {
        try {
          events.push(...JSON.parse(body).events);
        } catch (e) {
          events.push({ unreadable: body });
        }
      }
      res.writeHead(204, { 'Access-Control-Allow-Origin': '*' });
      res.end();
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/collect`,
        events,
        requests,
        stop: () => new Promise((r) => server.close(r)),
      });
    });
  });
}

// What a host page puts on window before the game starts: records every call the game makes, and
// holds each rewarded ad until the test answers it (window.__answerAd(true | false | 'fail')).
// Also keeps every AudioContext the page makes, to read whether sound is running.
export function stubHostScript({ collector = null, ads = true } = {}) {
  return `(() => {
    const calls = [];
    const host = {
      calls,
      adsShown: 0,
      gameReady() { calls.push(['gameReady']); },
      gameplayStart(reason) { calls.push(['gameplayStart', reason]); },
      gameplayStop(reason) { calls.push(['gameplayStop', reason]); },
      levelEnd(result) { calls.push(['levelEnd', result]); },
    };
    if (${JSON.stringify(collector)}) host.collector = ${JSON.stringify(collector)};
    if (${ads}) {
      host.showRewardedAd = () => {
        host.adsShown++;
        calls.push(['showRewardedAd']);
        return new Promise((resolve, reject) => {
          window.__answerAd = (a) => (a === 'fail' ? reject(new Error('no ad to show')) : resolve(a));
        });
      };
    }
    window.featherfallHost = host;
    const Base = window.AudioContext;
    window.__audio = [];
    if (Base) {
      window.AudioContext = class extends Base {
        constructor(...a) { super(...a); window.__audio.push(this); }
      };
    }
  })();`;
}
