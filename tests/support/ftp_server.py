"""The update server for the updater's tests: pyftpdlib on 127.0.0.1 at a port of its choosing.

Prints the port on standard output, then serves user ravikel (password ravikel) with ROOT as its log-in
directory until it is terminated. Every command it receives goes to the command log, one per line, with the
password masked.

  --tls DIR        explicit TLS (AUTH TLS); a self-signed certificate for 127.0.0.1 is made as DIR/cert.pem
  --die-after N    the process ends abruptly once N bytes of the program file "ZK PROG 1.9" were sent
  --size-extra N   SIZE answers N bytes more than the file holds
  --refuse-prot    PROT P is refused (with --tls): the data connections stay clear
  --endless NAME   RETR of the file NAME sends bytes without end
  --trickle        every data connection sends about 2 bytes a second
"""

import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

PROGRAM_FILE = "ZK PROG 1.9"


def make_certificate(directory):
    """A self-signed certificate and its key for IP 127.0.0.1: DIR/cert.pem and DIR/key.pem."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(24 * 60 * 60)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    cert_file = os.path.join(directory, "cert.pem")
    key_file = os.path.join(directory, "key.pem")
    with open(cert_file, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_file, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_file, key_file


class TlsFirstDTPHandler(TLS_DTPHandler):
    """A TLS data connection that takes the client's handshake as soon as the client connects.

    curl starts the handshake right after connecting, before it sends the transfer command; pyftpdlib alone
    would take that early traffic for a client gone away and close the connection.
    """

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def dying_data_handler(base, limit):
    """A data connection that ends the whole server after LIMIT bytes of the program file."""

    class DyingDTPHandler(base):
        def send(self, data):
            file_obj = getattr(self, "file_obj", None)
            if file_obj is None or os.path.basename(file_obj.name) != PROGRAM_FILE:
                return super().send(data)
            left = limit - self.tot_bytes_sent
            if len(data) < left:
                return super().send(data)
            super().send(data[:left])
            os._exit(1)

    return DyingDTPHandler


class EndlessProducer:
    """Bytes without end, for a server that never finishes a file."""

    def more(self):
        return b"x" * 65536


class TricklingDTPHandler(ThrottledDTPHandler):
    """A data connection that sends two bytes at a time, about two a second."""

    write_limit = 2

    def send(self, data):
        return super().send(data[:2])


def handler_class(options, command_log):
    base = TLS_FTPHandler if options.tls else FTPHandler

    class TestFTPHandler(base):
        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ******" if cmd == "PASS" else line
            command_log.write(shown + "\n")
            command_log.flush()
            return super().pre_process_command(line, cmd, arg)

        def ftp_SIZE(self, path):
            if self._current_type == "a" or not self.fs.isfile(self.fs.realpath(path)):
                return super().ftp_SIZE(path)
            self.respond("213 %d" % (self.fs.getsize(path) + options.size_extra))

        def ftp_RETR(self, file):
            if options.endless is None or os.path.basename(file) != options.endless:
                return super().ftp_RETR(file)
            self.push_dtp_data(EndlessProducer(), isproducer=True, file=open(file, "rb"), cmd="RETR")
            return file

        def ftp_PROT(self, line):
            if options.refuse_prot and line.upper() == "P":
                self.respond("536 Data protection level not supported.")
                return
            return super().ftp_PROT(line)

    # A refused log-in is answered at once, not after the library's usual pause against guessing.
    TestFTPHandler.auth_failed_timeout = 0
    # Bytes go through send() (never sendfile) so that --die-after can count them.
    TestFTPHandler.use_sendfile = False
    TestFTPHandler.dtp_handler = TlsFirstDTPHandler if options.tls else DTPHandler
    if options.trickle:
        TestFTPHandler.dtp_handler = TricklingDTPHandler
    if options.die_after is not None:
        TestFTPHandler.dtp_handler = dying_data_handler(TestFTPHandler.dtp_handler, options.die_after)
    if options.tls:
        TestFTPHandler.certfile, TestFTPHandler.keyfile = make_certificate(options.tls)
    return TestFTPHandler


def main():
    parser = argparse.ArgumentParser(description="FTP server for the updater's tests")
    parser.add_argument("--root", required=True, help="the log-in directory")
    parser.add_argument("--log", required=True, help="the command log file")
    parser.add_argument("--tls", metavar="DIR")
    parser.add_argument("--die-after", type=int, metavar="N")
    parser.add_argument("--size-extra", type=int, default=0, metavar="N")
    parser.add_argument("--refuse-prot", action="store_true")
    parser.add_argument("--endless", metavar="NAME")
    parser.add_argument("--trickle", action="store_true")
    options = parser.parse_args()

    command_log = open(options.log, "a", encoding="utf-8")
    handler = handler_class(options, command_log)
    authorizer = DummyAuthorizer()
    authorizer.add_user("ravikel", "ravikel", options.root, perm="elr")
    handler.authorizer = authorizer
    # The library's own log lines would crowd the test output.
    import logging
    logging.basicConfig(level=logging.ERROR)

    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
