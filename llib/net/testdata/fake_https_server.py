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


def note(name, text):
    if DATA:
        with open(os.path.join(DATA, name), "a") as f:
            f.write(text + "\n")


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
        elif path.endswith("/channels"):
            self.account({"items": [{"id": "c1"}]})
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
            known = auth.startswith("Bearer ") and auth[7:] in access_tokens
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

    def do_POST(self):
        if self.path == "/slam":
            # Gone before the body came: the client's further writes meet a closed peer.
            self.close_connection = True
            self.connection.close()
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode()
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
