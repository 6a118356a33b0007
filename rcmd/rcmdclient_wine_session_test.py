#!/usr/bin/env python3
"""rcmdclient.exe end to end under Wine: logged on over https, the command run over http.

The Windows build's one meeting of the client with soap/testdata/fake_server.py. This driver
runs on the build machine's Python: it makes a CA and a certificate for 127.0.0.1 with the
openssl program, starts two fake servers on loopback (the logon service over TLS, the command
service in clear), lays out an installation directory whose bin/ holds the client under the
name qvnode.exe with its configuration, trust file and random file, runs the client under
Wine once, and checks its exit code, its output and the requests the servers received.

Only the Windows program runs under Wine: the servers are the build machine's own processes,
so their exit codes and pipes are real.
"""

import argparse
import base64
import json
import os
import selectors
import shutil
import subprocess
import sys
import tempfile

LOGON_PATH = "/qvsoap/services/QvpiMain5_0"
COMMAND_PATH = "/jboss-net/services/clifservice"


def envelope(content):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"'
            ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
            ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            "<soapenv:Body>" + content + "</soapenv:Body></soapenv:Envelope>")


def logon_response(token):
    return {"body": envelope(
        '<ns1:logonResponse soapenv:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"'
        ' xmlns:ns1="urn:QvpiMain5_0"><logonReturn xsi:type="xsd:string">' + token +
        "</logonReturn></ns1:logonResponse>")}


def complete_invoke_response(out, err, return_code):
    def b64(data):
        return base64.b64encode(data).decode("ascii")
    children = (
        '<complete xsi:type="xsd:boolean">true</complete>'
        '<err xsi:type="xsd:base64Binary">' + b64(err) + "</err>"
        '<errOpen xsi:type="xsd:boolean">true</errOpen>'
        '<out xsi:type="xsd:base64Binary">' + b64(out) + "</out>"
        '<outOpen xsi:type="xsd:boolean">true</outOpen>'
        '<pollPeriod xsi:type="xsd:long">0</pollPeriod>'
        '<returnCode xsi:type="xsd:int">%d</returnCode>'
        '<sessionId xsi:type="xsd:string">s-1</sessionId>' % return_code)
    return {"body": envelope(
        '<ns1:invokeResponse soapenv:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"'
        ' xmlns:ns1="http://localhost:8080/jboss-net/services/clifservice">'
        '<invokeReturn xsi:type="ns2:clifstatus" xmlns:ns2="http://clif.qv.corvane.com">' +
        children + "</invokeReturn></ns1:invokeResponse>")}


class FakeServer:
    """fake_server.py as a child process; it ends when its standard input is closed."""

    def __init__(self, program, workdir, name, responses, tls=None):
        self.record = os.path.join(workdir, name + "-requests")
        script = os.path.join(workdir, name + "-script.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump(responses, f)
        args = [sys.executable, program, "--script", script, "--record", self.record]
        if tls is not None:
            args += ["--cert", tls[0], "--key", tls[1]]
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.port = self._read_port()

    def _read_port(self):
        # The first line of the server's output is its port; ten seconds is plenty.
        with selectors.DefaultSelector() as selector:
            selector.register(self.process.stdout, selectors.EVENT_READ)
            if not selector.select(timeout=10):
                raise RuntimeError("the fake server did not report its port")
        return int(self.process.stdout.readline())

    def url(self, scheme, path):
        return "%s://127.0.0.1:%d%s" % (scheme, self.port, path)

    def requests(self):
        if not os.path.isdir(self.record):
            return []
        result = []
        for name in sorted(os.listdir(self.record)):
            with open(os.path.join(self.record, name), "rb") as f:
                result.append(f.read())
        return result

    def stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


def make_certificates(openssl, pki):
    """A CA and a certificate for 127.0.0.1 that it signed; returns (CA, cert, key)."""
    def run(*args):
        subprocess.run([openssl, *args], check=True, cwd=pki,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
        "-days", "2", "-subj", "/CN=Test CA")
    with open(os.path.join(pki, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
        "-subj", "/CN=127.0.0.1")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    return tuple(os.path.join(pki, n) for n in ("ca.pem", "server.pem", "server.key"))


def element(request, tag):
    """The text of the first <tag ...>...</tag> in a request, or None."""
    text = request.decode("latin-1")
    start = text.find("<" + tag)
    if start < 0:
        return None
    start = text.find(">", start) + 1
    end = text.find("</" + tag + ">", start)
    return text[start:end] if end >= 0 else ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--client", required=True, help="rcmdclient.exe")
    parser.add_argument("--wine-run", required=True, help="scripts/windows/wine-run")
    parser.add_argument("--fake-server", required=True, help="soap/testdata/fake_server.py")
    parser.add_argument("--openssl", required=True, help="the openssl program")
    args = parser.parse_args()
    # The client runs in a directory of its own: paths given relative to here must still hold.
    for name in ("client", "wine_run", "fake_server"):
        setattr(args, name, os.path.abspath(getattr(args, name)))

    failures = []

    def expect(what, expected, actual):
        if expected != actual:
            failures.append("%s: expected %r, got %r" % (what, expected, actual))

    work = tempfile.mkdtemp(prefix="rcmdclient-wine-")
    servers = []
    try:
        pki = os.path.join(work, "pki")
        os.makedirs(pki)
        ca, cert, key = make_certificates(args.openssl, pki)
        logon = FakeServer(args.fake_server, work, "logon", [logon_response("tok-1")], (cert, key))
        servers.append(logon)
        command = FakeServer(args.fake_server, work, "command",
                             [complete_invoke_response(b"hello\n", b"warn\n", 7)])
        servers.append(command)

        # The installation directory: the client is installed under the name of the server
        # command it stands for, and finds its files in ..\bin beside itself.
        bin_dir = os.path.join(work, "install", "bin")
        os.makedirs(bin_dir)
        shutil.copy(args.client, os.path.join(bin_dir, "qvnode.exe"))
        shutil.copy(ca, os.path.join(bin_dir, "server_cert.pem"))
        with open(os.path.join(bin_dir, "randomfile"), "wb") as f:
            f.write(b"\x5a" * 1024)
        with open(os.path.join(bin_dir, "CLIClientConfig.cfg"), "w", newline="\r\n") as f:
            f.write("cms=127.0.0.1\nqvpimainurl=%s\nclifserviceurl=%s\n" %
                    (logon.url("https", LOGON_PATH), command.url("http", COMMAND_PATH)))

        env = dict(os.environ, USERDOMAIN="CORP", USERNAME="ann")
        env.pop("RUNELANG", None)
        client = subprocess.run(
            [args.wine_run, os.path.join(bin_dir, "qvnode.exe"), "--user", "ann", "--pass", "s3cret", "a", "b"],
            input=b"never read", capture_output=True, cwd=work, env=env, timeout=120)

        expect("exit code", 7, client.returncode)
        # A Windows console program writes its lines with CR LF.
        expect("standard output", b"hello\r\n", client.stdout)
        expect("standard error", b"warn\r\n", client.stderr)

        logons = logon.requests()
        expect("logon requests", 1, len(logons))
        if logons:
            expect("logon user", "ann", element(logons[0], "username"))
            expect("logon password", "s3cret", element(logons[0], "password"))
        commands = command.requests()
        expect("command requests (none after a complete invoke)", 1, len(commands))
        if commands:
            expect("token", "tok-1", element(commands[0], "in0"))
            expect("user", "ann", element(commands[0], "in1"))
            words = ('<item xsi:type="xsd:string">qvnode</item>'
                     '<item xsi:type="xsd:string">a</item>'
                     '<item xsi:type="xsd:string">b</item>')
            if words.encode() not in commands[0]:
                failures.append("command words qvnode a b not in the invoke request:\n%s" %
                                commands[0].decode("latin-1"))
    finally:
        for server in servers:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print("FAILED " + failure)
    if not failures:
        print("rcmdclient.exe logged on over https and ran one command over http")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
