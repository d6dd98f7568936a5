// Serves a built page folder on localhost, as the web build's tests and `./web` do.
//
//   node web/serve.mjs build-web/tilefold [--port 8080]
//   import { serve } from './serve.mjs'; const site = await serve(dir); ... site.url ...
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Serves `dir` on 127.0.0.1 (port 0: any free one); never a file outside it.
export async function serve(dir, { port = 0 } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      file = path.resolve(root, '.' + (urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8080;
  const dir = args[0];
  if (!dir || !fs.existsSync(path.join(dir, 'index.html')) || !Number.isInteger(port)) {
    console.error('usage: node web/serve.mjs PAGE_DIR [--port N]  (PAGE_DIR holds index.html)');
    process.exit(2);
  }
  try {
    const site = await serve(dir, { port });
    console.log(`Tilefold is served at ${site.url} (Ctrl+C stops it)`);
  } catch (e) {
    console.error(`cannot serve on port ${port}: ${e.message}`);
    process.exit(1);
  }
}
