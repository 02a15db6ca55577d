#!/usr/bin/python3
"""A mail server on 127.0.0.1 for the support report's tests.

Prints its port on the first line once it listens, keeps every mail it
accepts as <n>.eml in the output folder with its envelope in <n>.env and its
decoded headers, body, attachment and attachment name beside them, and
writes a line to auth.log for every login attempt. With --cert and --key it
offers STARTTLS; without them it offers none. --silent: a server that takes
the connection, says "accepted" on its output, and never greets.
"""
import argparse
import email
import email.policy
import pathlib
import socket
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def silent():
    server = socket.create_server(("127.0.0.1", 0))
    held = []

    def accept():
        while True:
            held.append(server.accept()[0])
            print("accepted", flush=True)

    threading.Thread(target=accept, daemon=True).start()
    print(server.getsockname()[1], flush=True)
    sys.stdin.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--silent", action="store_true")
    args = parser.parse_args()
    if args.silent:
        silent()
        return
    out = pathlib.Path(args.out)
    log = out / "auth.log"

    def authenticate(server, session, envelope, mechanism, data):
        ok = data.login.decode() == args.user and data.password.decode() == args.password
        with log.open("a") as f:
            f.write(f"{mechanism} {data.login.decode()} {'ok' if ok else 'refused'} tls={session.ssl is not None}\n")
        return AuthResult(success=ok, handled=False)

    class Handler:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            (out / f"{Handler.count}.env").write_text(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
            (out / f"{Handler.count}.eml").write_bytes(envelope.original_content)
            # The mail as a mail program reads it, decoded by Python's own parser.
            mail = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
            number = Handler.count
            (out / f"{number}.headers").write_text(
                "".join(f"{k}: {mail[k]}\n" for k in ("From", "To", "Subject", "Reply-To") if mail[k] is not None))
            for part in mail.walk():
                if part.is_multipart():
                    continue
                if part.get_filename():
                    (out / f"{number}.name").write_text(part.get_filename())
                    (out / f"{number}.attachment").write_bytes(part.get_payload(decode=True))
                else:
                    (out / f"{number}.body").write_bytes(part.get_payload(decode=True))
            return "250 OK"

    # The server without TLS offers the login in the clear, so that a test sees
    # the client keep its password back.
    warnings.simplefilter("ignore")
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, tls_context=context,
                            require_starttls=context is not None, authenticator=authenticate,
                            auth_required=True, auth_require_tls=context is not None)
    controller.start()
    print(port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
