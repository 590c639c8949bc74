"""A loopback HTTPS server that plays the web services for the tests and benchmarks.

Usage: fake_https_server.py CERT KEY [DATA]
Prints the port it listens on (127.0.0.1, chosen by the system), then serves until killed.
DATA, when given, is a folder where the sign-in fake keeps what the tests check.
"""
import base64
import hashlib
import hmac
import http.server
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
import urllib.parse

CERT, KEY = sys.argv[1], sys.argv[2]
DATA = sys.argv[3] if len(sys.argv) > 3 else None
BIG = b"x" * (64 * 1024 * 1024)
codes = {}  # code -> (challenge, redirect_uri)
refresh_tokens = set()
access_tokens = set()
lock = threading.Lock()
FLICKR_KEY, FLICKR_SECRET = "flickr-key", "flickr-secret"
flickr_state = {}
uploads = {}  # resumable session id -> {"hash", "received", "total", "name"}
GOOGLE_CHUNK = 256 * 1024
FACEBOOK_CHUNK = 300000


def note(name, text):
    if DATA:
        with open(os.path.join(DATA, name), "a") as f:
            f.write(text + "\n")


class Tee:
    """A digest that also writes what it takes to a file, when one is given."""

    def __init__(self, digest, out):
        self.digest, self.out = digest, out

    def update(self, data):
        self.digest.update(data)
        if self.out:
            self.out.write(data)
            self.out.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, code, body, kind="text/plain", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        path = url.path
        if path == "/hello":
            self.answer(200, b"hello world", headers=[("X-Fake", "yes")])
        elif path == "/missing":
            self.answer(404, b"not here")
        elif path == "/big":
            n = int(query.get("n", "0"))
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            view = memoryview(BIG)
            while n > 0:
                take = min(n, len(BIG))
                self.wfile.write(view[:take])
                n -= take
        elif path == "/stall":
            self.send_response(200)
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
        elif path == "/nostatus":
            self.wfile.write(b"this is no answer of a web server\r\n\r\n")
        elif path == "/redirect":
            self.answer(302, b"", headers=[("Location", "https://elsewhere.example/x")])
        elif path == "/redirect-relative":
            self.answer(302, b"", headers=[("Location", "//elsewhere.example/x")])
        elif path == "/redirect-here":
            self.answer(302, b"", headers=[("Location", "/hello")])
        elif path == "/short":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"only ten b")
        elif path == "/json":
            self.answer(200, json.dumps({"items": [{"id": "1"}, {"id": "2"}]}).encode(), "application/json")
        elif path == "/truncated-json":
            self.answer(200, b'{"items": [{"id": "1"', "application/json")
        elif path == "/authorize":
            # Sends the browser back to the program with a code, as the sign-in page does
            # once the user agreed; "state" comes back as it went unless the test asks.
            if query.get("code_challenge_method") != "S256" or not query.get("code_challenge"):
                self.answer(400, b"no PKCE challenge")
                return
            code = base64.urlsafe_b64encode(os.urandom(12)).decode().rstrip("=")
            with lock:
                codes[code] = (query["code_challenge"], query.get("redirect_uri", ""))
            state = query.get("state", "")
            if DATA and os.path.exists(os.path.join(DATA, "wrong_state")):
                state = "not-" + state
            target = query.get("redirect_uri", "") + "?" + urllib.parse.urlencode({"code": code, "state": state})
            note("authorize", self.path)
            self.answer(302, b"", headers=[("Location", target)])
        elif path == "/youtube/v3/videoCategories":
            # The recorded answer a test left as "categories.json" (its first line the status).
            note("categories", "key" if query.get("key") else "no key")
            if self.switch("stall_categories"):
                time.sleep(30)  # a service that never answers
                return
            recorded = os.path.join(DATA or "", "categories.json")
            if DATA and os.path.exists(recorded):
                with open(recorded, "rb") as f:
                    status, _, body = f.read().partition(b"\n")
                self.answer(int(status), body, "application/json")
            else:
                self.answer(404, b"no such page")
        elif path.endswith("/channels"):
            self.account({"items": [] if self.switch("no_channel") else [{"id": "c1"}]})
        elif path == "/drive/v3/files":
            wanted = "name = 'present.mp4'" in query.get("q", "")
            self.answer(200, json.dumps({"files": [{"id": "f1"}] if wanted else []}).encode(), "application/json")
        elif path == "/drive/v3/about":
            self.account({"user": {"displayName": "Test"}})
        elif path.startswith("/services/oauth/"):
            self.flickr(path[len("/services/oauth/"):], url.query, query)
        else:
            self.answer(404, b"no such page")

    def account(self, answer):
        """An account request: answered only for an access token that the fake gave out."""
        auth = self.headers.get("Authorization", "")
        with lock:
            known = auth.startswith("Bearer ") and (auth[7:] in access_tokens or auth[7:] == "upload-token")
        if known:
            self.answer(200, json.dumps(answer).encode(), "application/json")
        else:
            self.answer(401, json.dumps({"error": "invalid_token"}).encode(), "application/json")

    def flickr_signed(self, raw_query, token_secret):
        """True when the request carries a valid HMAC-SHA1 signature (RFC 5849)."""
        pairs = urllib.parse.parse_qsl(raw_query, keep_blank_values=True)
        signature = dict(pairs).get("oauth_signature", "")
        enc = lambda t: urllib.parse.quote(t, safe="-._~")
        params = "&".join(sorted(enc(k) + "=" + enc(v) for k, v in pairs if k != "oauth_signature"))
        base = "GET&" + enc("https://localhost:%d" % self.server.server_address[1] + self.path.split("?")[0]) + \
            "&" + enc(params)
        key = (enc(FLICKR_SECRET) + "&" + enc(token_secret)).encode()
        expected = base64.b64encode(hmac.new(key, base.encode(), hashlib.sha1).digest()).decode()
        return hmac.compare_digest(signature, expected) and dict(pairs).get("oauth_consumer_key") == FLICKR_KEY

    def flickr(self, step, raw_query, query):
        note("flickr", step)
        if step == "request_token":
            if not self.flickr_signed(raw_query, ""):
                self.answer(401, b"oauth_problem=signature_invalid")
                return
            with lock:
                flickr_state["callback"] = query.get("oauth_callback", "")
            self.answer(200, b"oauth_callback_confirmed=true&oauth_token=rt-1&oauth_token_secret=rts-1")
        elif step == "authorize":
            token = query.get("oauth_token", "")
            if DATA and os.path.exists(os.path.join(DATA, "wrong_state")):
                token = "not-" + token
            with lock:
                target = flickr_state.get("callback", "")
            target += "?" + urllib.parse.urlencode({"oauth_token": token, "oauth_verifier": "v-1"})
            self.answer(302, b"", headers=[("Location", target)])
        elif step == "access_token":
            if not self.flickr_signed(raw_query, "rts-1") or query.get("oauth_token") != "rt-1" or \
                    query.get("oauth_verifier") != "v-1":
                self.answer(401, b"oauth_problem=token_rejected")
                return
            self.answer(200, b"fullname=Test&oauth_token=at-1&oauth_token_secret=ats-1&user_nsid=1%40N0")
        else:
            self.answer(404, b"no such page")

    def switch(self, name):
        return DATA is not None and os.path.exists(os.path.join(DATA, name))

    def upload_refused(self):
        """The switches the tests set for the upload requests; True when answered."""
        auth = self.headers.get("Authorization", "")
        with lock:
            issued = auth.startswith("Bearer ") and auth[7:] in access_tokens
        if self.switch("fail_401") or not (auth.startswith("Bearer upload-token") or issued):
            if self.command == "PUT" or "upload_session" in self.path:
                self.drain()
            self.answer(401, json.dumps({"error": {"code": 401, "message": "Invalid Credentials"}}).encode(),
                        "application/json")
            return True
        if self.switch("fail_500"):
            self.drain()
            self.answer(500, b"backend error")
            return True
        return False

    def drain(self):
        n = int(self.headers.get("Content-Length", "0"))
        while n > 0:
            got = self.rfile.read(min(n, 1 << 20))
            if not got:
                break
            n -= len(got)

    def read_into(self, digest):
        """The body into digest in pieces; the count read, or None when the peer left early."""
        n = int(self.headers.get("Content-Length", "0"))
        done = 0
        while done < n:
            try:
                got = self.rfile.read(min(n - done, 1 << 20))
            except (OSError, ssl.SSLError):
                got = b""
            if not got:
                note("closed", "%d" % done)
                return None
            digest.update(got)
            done += len(got)
        return done

    def google_start(self, kind):
        if self.upload_refused():
            return
        length = int(self.headers.get("Content-Length", "0"))
        meta = json.loads(self.rfile.read(length).decode() or "null")
        total = int(self.headers.get("X-Upload-Content-Length", "-1"))
        note("uploads", json.dumps({"step": "start", "kind": kind, "path": self.path, "meta": meta,
                                    "type": self.headers.get("X-Upload-Content-Type", ""),
                                    "total": total}))
        if self.switch("no_location"):
            self.answer(200, b"")
            return
        sid = base64.urlsafe_b64encode(os.urandom(9)).decode()
        with lock:
            uploads[sid] = {"hash": hashlib.sha256(), "received": 0, "total": total}
        host = "localhost:%d" % self.server.server_address[1]
        if self.switch("elsewhere"):
            host = "elsewhere.example"
        self.answer(200, b"", headers=[("Location", "https://%s/upload/session/%s" % (host, sid))])

    def google_chunk(self, sid):
        with lock:
            entry = uploads.get(sid)
        if entry is None:
            self.answer(404, b"no such session")
            return
        if self.switch("fail_500"):
            self.drain()
            self.answer(503, b"backend error")
            return
        rng = self.headers.get("Content-Range", "")
        length = int(self.headers.get("Content-Length", "0"))
        first, last = (int(x) for x in rng.split(" ")[1].split("/")[0].split("-"))
        total = int(rng.split("/")[1])
        ok = first == entry["received"] and last - first + 1 == length and total == entry["total"] and \
            (length % GOOGLE_CHUNK == 0 or last + 1 == total)
        note("uploads", json.dumps({"step": "chunk", "range": rng, "ok": ok}))
        if not ok:
            self.drain()
            self.answer(400, b"bad chunk")
            return
        keep = None
        if self.switch("keep_body"):
            keep = open(os.path.join(DATA, "received"), "ab")
        if self.read_into(Tee(entry["hash"], keep)) is None:
            return
        entry["received"] = last + 1
        if entry["received"] < total:
            self.answer(308, b"", headers=[("Range", "bytes=0-%d" % last)])
            return
        digest = entry["hash"].hexdigest()
        note("uploads", json.dumps({"step": "done", "sha256": digest}))
        if self.switch("truncated"):
            self.answer(200, b'{"id": "v', "application/json")
            return
        self.answer(200, json.dumps({"id": "video-1", "sha256": digest}).encode(), "application/json")

    def dropbox(self, step):
        if self.upload_refused():
            return
        arg = json.loads(self.headers.get("Dropbox-API-Arg", "null"))
        note("uploads", json.dumps({"step": step, "arg": arg, "type": self.headers.get("Content-Type", "")}))
        if step == "start":
            sid = base64.urlsafe_b64encode(os.urandom(9)).decode()
            entry = {"hash": hashlib.sha256(), "received": 0}
            with lock:
                uploads[sid] = entry
        else:
            sid = arg["cursor"]["session_id"]
            with lock:
                entry = uploads.get(sid)
            if entry is None or arg["cursor"]["offset"] != entry["received"]:
                self.drain()
                self.answer(409, json.dumps({"error_summary": "incorrect_offset/"}).encode(), "application/json")
                return
        got = self.read_into(entry["hash"])
        if got is None:
            return
        entry["received"] += got
        if step == "start":
            self.answer(200, json.dumps({"session_id": sid}).encode(), "application/json")
        elif step == "append_v2":
            self.answer(200, b"null", "application/json")
        else:
            digest = entry["hash"].hexdigest()
            note("uploads", json.dumps({"step": "done", "sha256": digest}))
            self.answer(200, json.dumps({"name": arg["commit"]["path"][1:], "size": entry["received"],
                                         "sha256": digest}).encode(), "application/json")

    def form_parts(self):
        """The parts of a multipart form, or None when the peer left before its end."""
        boundary = self.headers.get("Content-Type", "").split("boundary=")[-1].encode()
        n = int(self.headers.get("Content-Length", "0"))
        data = b""
        while len(data) < n:
            try:
                got = self.rfile.read(min(n - len(data), 1 << 20))
            except (OSError, ssl.SSLError):
                got = b""
            if not got:
                note("closed", "%d" % len(data))
                return None
            data += got
        parts = {}
        for chunk in data.split(b"--" + boundary):
            head, sep, value = chunk.partition(b"\r\n\r\n")
            found = re.search(rb'name="([^"]*)"', head)
            if sep and found:
                parts[found.group(1).decode()] = value[:-2] if value.endswith(b"\r\n") else value
        return parts

    def facebook(self):
        parts = self.form_parts()
        if parts is None:
            return
        phase = parts.get("upload_phase", b"").decode()
        note("uploads", json.dumps({"step": "facebook-" + phase, "start_offset": parts.get("start_offset", b"").decode(),
                                    "title": parts.get("title", b"").decode(),
                                    "description": parts.get("description", b"").decode()}))
        with lock:
            issued = parts.get("access_token", b"").decode() in access_tokens
        if self.switch("fail_401") or (parts.get("access_token") != b"upload-token" and not issued):
            self.answer(400, json.dumps({"error": {"message": "Invalid OAuth access token.", "type": "OAuthException",
                                                   "code": 190}}).encode(), "application/json")
            return
        if self.switch("fail_500"):
            self.answer(500, json.dumps({"error": {"message": "unknown", "code": 1}}).encode(), "application/json")
            return
        if phase == "start":
            sid = base64.urlsafe_b64encode(os.urandom(9)).decode()
            total = int(parts.get("file_size", b"0"))
            first = total if self.switch("facebook_whole") else min(FACEBOOK_CHUNK, total)
            with lock:
                uploads[sid] = {"hash": hashlib.sha256(), "received": 0, "total": total}
            self.answer(200, json.dumps({"upload_session_id": sid, "video_id": "v1", "start_offset": "0",
                                         "end_offset": str(first)}).encode(), "application/json")
            return
        with lock:
            entry = uploads.get(parts.get("upload_session_id", b"").decode())
        if entry is None:
            self.answer(400, json.dumps({"error": {"message": "no session", "code": 100}}).encode(), "application/json")
            return
        if phase == "transfer":
            piece = parts.get("video_file_chunk", b"")
            if int(parts.get("start_offset", b"-1")) != entry["received"]:
                self.answer(400, json.dumps({"error": {"message": "bad offset", "code": 100}}).encode(), "application/json")
                return
            entry["hash"].update(piece)
            entry["received"] += len(piece)
            got = entry["received"]
            self.answer(200, json.dumps({"start_offset": str(got),
                                         "end_offset": str(min(got + FACEBOOK_CHUNK, entry["total"]))}).encode(),
                        "application/json")
        else:
            note("uploads", json.dumps({"step": "done", "sha256": entry["hash"].hexdigest()}))
            self.answer(200, json.dumps({"success": True}).encode(), "application/json")

    def flickr_upload(self):
        parts = self.form_parts()
        if parts is None:
            return
        fields = [(k, v.decode()) for k, v in parts.items() if k not in ("photo", "oauth_signature")]
        enc = lambda t: urllib.parse.quote(t, safe="-._~")
        params = "&".join(sorted(enc(k) + "=" + enc(v) for k, v in fields))
        url = "https://localhost:%d/services/upload/" % self.server.server_address[1]
        base = "POST&" + enc(url) + "&" + enc(params)
        key = (enc(FLICKR_SECRET) + "&" + enc("ats-1")).encode()
        expected = base64.b64encode(hmac.new(key, base.encode(), hashlib.sha1).digest()).decode()
        signed = hmac.compare_digest(parts.get("oauth_signature", b"").decode(), expected)
        digest = hashlib.sha256(parts.get("photo", b"")).hexdigest()
        note("uploads", json.dumps({"step": "flickr", "signed": signed, "title": parts.get("title", b"").decode(),
                                    "tags": parts.get("tags", b"").decode(), "sha256": digest}))
        if self.switch("fail_500"):
            self.answer(500, b"busy")
        elif self.switch("fail_401") or not signed or parts.get("oauth_token") != b"at-1":
            self.answer(200, b'<?xml version="1.0"?><rsp stat="fail"><err code="98" msg="Invalid auth token"/></rsp>',
                        "text/xml")
        else:
            self.answer(200, b'<?xml version="1.0"?><rsp stat="ok"><photoid>42</photoid></rsp>', "text/xml")

    def do_PUT(self):
        if self.path == "/sink":
            # Takes any body, as a plain upload target for the benchmark beside curl -T.
            digest = hashlib.sha256()
            got = self.read_into(digest)
            if got is not None:
                self.answer(200, json.dumps({"size": got, "sha256": digest.hexdigest()}).encode(), "application/json")
        elif self.path.startswith("/upload/session/"):
            self.google_chunk(self.path[len("/upload/session/"):])
        else:
            self.answer(404, b"no such page")

    def do_POST(self):
        if self.path == "/slam":
            # Gone before the body came: the client's further writes meet a closed peer.
            self.close_connection = True
            self.connection.close()
            return
        route = self.path.split("?")[0]
        if route == "/services/upload/":
            self.flickr_upload()
            return
        if route == "/me/videos":
            self.facebook()
            return
        if route == "/upload/youtube/v3/videos":
            self.google_start("youtube")
            return
        if route == "/upload/drive/v3/files":
            self.google_start("drive")
            return
        if route.startswith("/2/files/upload_session/"):
            self.dropbox(route[len("/2/files/upload_session/"):])
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode()
        if self.path == "/2/files/get_metadata":
            if self.headers.get("Authorization", "") != "Bearer upload-token":
                self.answer(401, json.dumps({"error_summary": "expired_access_token/"}).encode(), "application/json")
                return
            known = json.loads(body).get("path") == "/present.mp4"
            if known:
                self.answer(200, json.dumps({"name": "present.mp4"}).encode(), "application/json")
            else:
                self.answer(409, json.dumps({"error_summary": "path/not_found/"}).encode(), "application/json")
            return
        if self.path == "/2/users/get_current_account":
            self.account({"account_id": "dbid:1"})
            return
        form = dict(urllib.parse.parse_qsl(body))
        if self.path != "/token":
            self.answer(404, b"no such page")
            return
        note("token", json.dumps(form, sort_keys=True))
        if form.get("grant_type") == "authorization_code":
            with lock:
                entry = codes.pop(form.get("code", ""), None)
            verifier = form.get("code_verifier", "").encode()
            digest = base64.urlsafe_b64encode(hashlib.sha256(verifier).digest()).decode().rstrip("=")
            if not entry or entry[0] != digest or entry[1] != form.get("redirect_uri"):
                self.answer(400, json.dumps({"error": "invalid_grant"}).encode(), "application/json")
                return
            refresh = "refresh-" + base64.urlsafe_b64encode(os.urandom(9)).decode()
            with lock:
                refresh_tokens.add(refresh)
                access_tokens.add("access-" + digest[:8])
            self.answer(200, json.dumps({"access_token": "access-" + digest[:8], "refresh_token": refresh,
                                         "expires_in": 3600, "token_type": "Bearer"}).encode(), "application/json")
        elif form.get("grant_type") == "refresh_token":
            with lock:
                known = form.get("refresh_token") in refresh_tokens
            if not known:
                self.answer(400, json.dumps({"error": "invalid_grant"}).encode(), "application/json")
                return
            with lock:
                access_tokens.add("refreshed-access")
            self.answer(200, json.dumps({"access_token": "refreshed-access", "expires_in": 3600}).encode(),
                        "application/json")
        else:
            self.answer(400, json.dumps({"error": "unsupported_grant_type"}).encode(), "application/json")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes are what the tests make

    def get_request(self):
        connection, address = self.socket.accept()
        connection.settimeout(60)
        return connection, address


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server = Server(("127.0.0.1", 0), Handler)
server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
print(server.server_address[1], flush=True)
server.serve_forever()
