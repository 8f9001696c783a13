#!/usr/bin/env python3
"""Starts a calendar server of another make in a temporary folder, for users alice and bob with the password "secret".

usage: servers.py radicale|xandikos|sabre|davical|cyrus|sogo [USER…]    other users than these

Prints one line of JSON when the server answers, goes on until its standard input ends, and then ends all that it
started, children too, and removes the folder. Tests use running(NAME), which starts this program: a test that is killed
closes that input as well, so that nothing stays. What needs users of its own (PostgreSQL, Cyrus, SOGo) needs root.
"""
import contextlib
import hashlib
import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).parent))
import processes  # noqa: E402
from postgresql import PostgreSql  # noqa: E402

USERS = ("alice", "bob")
PASSWORD = "secret"


def free_port():
    with socket.socket() as listening:
        listening.bind(("127.0.0.1", 0))
        return listening.getsockname()[1]


def answers(url):
    try:
        with urllib.request.urlopen(url, timeout=5):
            return True
    except urllib.error.HTTPError:
        return True
    except OSError:
        return False


class Server:
    """What differs between servers. Addresses are paths below http://127.0.0.1:PORT."""

    name = ""
    program = ""  # what must be installed
    root = "/"
    principal = "/{user}/"
    home = "/{user}/"
    asks_password = True
    needs_root = False
    # Scenario's name: why this server cannot do it.
    cannot = {}

    def __init__(self, folder, users=USERS):
        self.folder = pathlib.Path(folder)
        self.users = users
        self.port = free_port()
        self.origin = f"http://127.0.0.1:{self.port}"

    def start(self):
        """Starts what it takes; returns when the server is about to answer."""
        raise NotImplementedError

    def write(self, name, text):
        path = self.folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        return path

    def run(self, *words, **more):
        """A step that ends, and must go well."""
        done = subprocess.run([str(word) for word in words], capture_output=True, text=True, check=False, **more)
        if done.returncode != 0:
            raise RuntimeError(f"{words[0]} failed: {done.stderr or done.stdout}")
        return done.stdout

    def go(self, *words, **more):
        """A process that stays."""
        with open(self.folder / "log", "ab") as log:
            return subprocess.Popen([str(word) for word in words], stdin=subprocess.DEVNULL, stdout=log, stderr=log, **more)

    def wait(self, seconds=30):
        until = time.monotonic() + seconds
        while not answers(self.origin + self.root):
            if time.monotonic() > until:
                log = self.folder / "log"
                raise RuntimeError(f"{self.name} does not answer\n" + log.read_text(errors="replace")[-2000:])
            time.sleep(0.05)


class Radicale(Server):
    name = "radicale"
    program = "radicale"

    def start(self):
        self.write("users", "".join(f"{user}:{PASSWORD}\n" for user in self.users))
        # What alice makes below /bob/shared/ is hers to write and bob's to read.
        self.write("rights", "\n".join(
            f"[{title}]\nuser: {user}\ncollection: {collection}\npermissions: {permissions}\n"
            for title, user, collection, permissions in (
                ("root", ".+", "", "R"), ("shared by alice", "alice", "bob/shared", "rw"),
                ("shared to bob", "bob", "bob/shared", "r"), ("principal", ".+", "{user}", "RW"),
                ("own", ".+", "{user}/[^/]+", "rw"))))
        self.write("config", f"""[server]
hosts = 127.0.0.1:{self.port}
[auth]
type = htpasswd
htpasswd_filename = {self.folder}/users
htpasswd_encryption = plain
delay = 0
[rights]
type = from_file
file = {self.folder}/rights
[storage]
filesystem_folder = {self.folder}/collections
[web]
type = none
""")
        self.go("radicale", "--config", self.folder / "config")


class Xandikos(Server):
    name = "xandikos"
    program = "xandikos"
    principal = "/alice/"
    home = "/alice/calendars/"
    asks_password = False
    cannot = {"password": "it asks nobody for a password", "read_only": "it knows one user only",
              "signs_of_a_name": "a % in the name of a calendar is an error inside of it"}

    def start(self):
        self.go("xandikos", "-d", self.folder / "data", "--current-user-principal", "/alice/", "--defaults",
                "-l", "127.0.0.1", "-p", self.port)


SABRE_PAGE = r"""<?php
error_reporting(E_ALL & ~E_DEPRECATED & ~E_NOTICE & ~E_WARNING);
ini_set('display_errors', '0');
date_default_timezone_set('UTC');
if ($_SERVER['REQUEST_URI'] == '/.well-known/caldav') { header('Location: /', true, 301); exit; }
$pdo = new \PDO('sqlite:' . __DIR__ . '/data/db.sqlite');
$pdo->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
$pdo->exec('PRAGMA busy_timeout = 5000');
require_once 'Sabre/autoload.php';
$principals = new \Sabre\DAVACL\PrincipalBackend\PDO($pdo);
$calendars = new \Sabre\CalDAV\Backend\PDO($pdo);
$server = new \Sabre\DAV\Server(array(
    new \Sabre\CalDAV\Principal\Collection($principals), new \Sabre\CalDAV\CalendarRootNode($principals, $calendars)));
$server->setBaseUri('/');
$server->addPlugin(new \Sabre\DAV\Auth\Plugin(new \Sabre\DAV\Auth\Backend\PDO($pdo), 'SabreDAV'));
$server->addPlugin(new \Sabre\DAVACL\Plugin());
$server->addPlugin(new \Sabre\CalDAV\Plugin());
$server->exec();
"""


class Sabre(Server):
    """Asks for Digest, and knows no report of changes."""

    name = "sabre"
    program = "php"
    principal = "/principals/{user}/"
    home = "/calendars/{user}/"
    cannot = {"read_only": "what is shared to a user is in no home of that user"}

    def start(self):
        (self.folder / "data").mkdir()
        database = self.folder / "data" / "db.sqlite"
        for table in ("principals", "users", "calendars", "locks"):
            schema = pathlib.Path(f"/usr/share/doc/php-sabre-dav/examples/sql/sqlite.{table}.sql")
            self.run("sqlite3", database, input=schema.read_text(encoding="utf-8"))
        for user in self.users:
            digest = hashlib.md5(f"{user}:SabreDAV:{PASSWORD}".encode()).hexdigest()
            self.run("sqlite3", database, f"insert into users (username, digesta1) values ('{user}', '{digest}');"
                     f"insert into principals (uri, email, displayname) values"
                     f" ('principals/{user}', '{user}@example.invalid', '{user}'),"
                     f" ('principals/{user}/calendar-proxy-read', null, null),"
                     f" ('principals/{user}/calendar-proxy-write', null, null);")
        page = self.write("index.php", SABRE_PAGE)
        self.go("php", "-S", f"127.0.0.1:{self.port}", "-t", self.folder, page,
                env=dict(os.environ, PHP_CLI_SERVER_WORKERS="4"))


DAVICAL_PAGE = r"""<?php
chdir(__DIR__ . '/site/htdocs');
$path = rawurldecode(parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH) ?: '/');
$self = strpos($path, '/caldav.php') === 0;
if (!$self && strpos($path, '/.well-known/') !== 0) { return false; }
$_SERVER['PATH_INFO'] = $self ? (substr($path, 11) ?: '/') : $path;
$_SERVER['PHP_SELF'] = $self ? $path : '/caldav.php';
$_SERVER['SCRIPT_NAME'] = '/caldav.php';
require 'caldav.php';
"""


class DaviCal(Server):
    name = "davical"
    needs_root = True
    program = "php"
    root = "/caldav.php/"
    principal = "/caldav.php/{user}/"
    home = "/caldav.php/{user}/"
    cannot = {"signs_of_a_name": "it gives the name of a calendar back with its & escaped twice"}

    def start(self):
        self.database = PostgreSql(self)
        self.database.start()
        site = self.folder / "site"
        shutil.copytree("/usr/share/davical", site, dirs_exist_ok=True)
        self.database.user("sh", site / "dba" / "create-database.sh", "davical", "adminpw")
        self.write("site/config/config.php", f"""<?php
$c->pg_connect[] = "dbname=davical user=davical_app host={self.database.folder}";
$c->admin_email = 'x@example.invalid';
$c->system_name = 'DAViCal';
$c->domain_name = '127.0.0.1';
$c->default_locale = 'en';
$c->home_calendar_name = 'calendar';
""")
        for user in self.users:
            self.database.sql("davical", f"""
                insert into usr (active, email_ok, joined, username, password, fullname, email)
                values (true, now(), now(), '{user}', '**{PASSWORD}', '{user}', '{user}@example.invalid');
                insert into principal (type_id, user_no, displayname, default_privileges)
                select 1, user_no, '{user}', 0::bit(24) from usr where username = '{user}';""")
        page = self.write("router.php", DAVICAL_PAGE)
        self.go("php", "-d", "display_errors=0", "-d", "log_errors=1", "-d", "error_reporting=8181",
                "-d", f"open_basedir={self.folder}:/usr/share/awl", "-d", "include_path=.:/usr/share/awl/inc",
                "-S", f"127.0.0.1:{self.port}", "-t", site / "htdocs", page,
                env=dict(os.environ, PHP_CLI_SERVER_WORKERS="4"))

    def share(self, path):
        """Alice's calendar lies in bob's home, too, and he may read it. No request does that without another web server."""
        PostgreSql(self).sql("davical", f"""
            insert into grants (by_collection, to_principal, privileges, is_group)
            select collection_id, (select principal_id from dav_principal where username = 'bob'),
                   privilege_to_bits('read'), false from collection where dav_name = '{path}';
            insert into dav_binding (bound_source_id, dav_owner_id, parent_container, dav_name, dav_displayname)
            select collection_id, (select principal_id from dav_principal where username = 'bob'), '/bob/',
                   '/bob/shared/', 'Shared' from collection where dav_name = '{path}';""")


class Cyrus(Server):
    name = "cyrus"
    needs_root = True
    program = "/usr/sbin/cyrmaster"
    root = "/dav/"
    principal = "/dav/principals/user/{user}/"
    home = "/dav/calendars/user/{user}/"

    def start(self):
        self.imap_port = free_port()
        for name in ("conf", "spool", "run", "proc", "lock", "sieve"):
            (self.folder / name).mkdir()
        settings = self.write("imapd.conf", f"""configdirectory: {self.folder}/conf
proc_path: {self.folder}/proc
mboxname_lockpath: {self.folder}/lock
defaultpartition: default
partition-default: {self.folder}/spool
sievedir: {self.folder}/sieve
altnamespace: no
unixhierarchysep: no
umask: 077
admins: admin
allowplaintext: yes
sasl_mech_list: PLAIN LOGIN
sasl_pwcheck_method: auxprop
sasl_auxprop_plugin: sasldb
sasl_sasldb_path: {self.folder}/sasldb2
autocreate_quota: 0
autocreate_post: yes
httpmodules: caldav
httpallowcompress: no
caldav_realm: cyrus
calendar_default_displayname: Default
virtdomains: off
servername: localhost
syslog_prefix: caltest
idlesocket: {self.folder}/run/idle
notifysocket: {self.folder}/run/notify
lmtpsocket: {self.folder}/run/lmtp
""")
        services = self.write("cyrus.conf", f"""START {{
  recover cmd="/usr/sbin/cyrus ctl_cyrusdb -C {settings} -r"
}}
SERVICES {{
  imap cmd="/usr/lib/cyrus/bin/imapd -C {settings}" listen="127.0.0.1:{self.imap_port}" prefork=0
  http cmd="/usr/lib/cyrus/bin/httpd -C {settings}" listen="127.0.0.1:{self.port}" prefork=0
}}
EVENTS {{
  checkpoint cmd="/usr/sbin/cyrus ctl_cyrusdb -C {settings} -c" period=30
}}
""")
        for user in ("admin", *self.users):
            self.run("saslpasswd2", "-p", "-c", "-f", self.folder / "sasldb2", "-u", "localhost", user, input=PASSWORD)
        self.run("chown", "-R", "cyrus:mail", self.folder)
        self.go("/usr/sbin/cyrmaster", "-C", settings, "-M", services, "-p", self.folder / "master.pid", "-D",
                "-L", self.folder / "master.log")
        self.wait()
        # The first mail login makes a user's mailbox, and that the calendars.
        for user in self.users:
            self.imap(user)

    def imap(self, user, *commands):
        with socket.create_connection(("127.0.0.1", self.imap_port), timeout=10) as line, line.makefile("rb") as lines:
            lines.readline()
            for number, command in enumerate((f"LOGIN {user} {PASSWORD}", *commands, "LOGOUT")):
                line.sendall(f"a{number} {command}\r\n".encode())
                answer = lines.readline()
                while answer and not answer.startswith(f"a{number} ".encode()):
                    answer = lines.readline()
                if not answer.startswith(f"a{number} OK".encode()):
                    raise RuntimeError(f"Cyrus says {answer!r} to {command.split()[0]}")


class Sogo(Server):
    name = "sogo"
    needs_root = True
    program = "sogod"
    root = "/SOGo/dav/"
    principal = "/SOGo/dav/{user}/"
    home = "/SOGo/dav/{user}/Calendar/"

    def start(self):
        database = PostgreSql(self, free_port())
        database.start()
        database.sql("postgres", "create user sogo superuser password 'sogo'")
        database.sql("postgres", "create database sogo owner sogo encoding 'UTF8' template template0")
        rows = ", ".join(f"('{user}', '{user}', md5('{PASSWORD}'), '{user}', '{user}@example.invalid')" for user in self.users)
        database.sql("sogo", "create table sogo_users (c_uid varchar(64) primary key, c_name varchar(64),"
                     " c_password varchar(64), c_cn varchar(128), mail varchar(128));"
                     f" insert into sogo_users values {rows}; alter table sogo_users owner to sogo;")
        memory = free_port()
        self.go("memcached", "-u", "nobody", "-l", "127.0.0.1", "-p", memory)
        for name in ("home", "run"):
            (self.folder / name).mkdir()
            shutil.chown(self.folder / name, "sogo")
        tables = f"postgresql://sogo:sogo@127.0.0.1:{database.port}/sogo"
        words = ["-WOPort", f"127.0.0.1:{self.port}", "-WOWorkersCount", "1", "-WOPidFile", self.folder / "run/sogo.pid",
                 "-WOLogFile", "-", "-WONoDetach", "YES", "-WOUseWatchDog", "YES",
                 "-SOGoMemcachedHost", f"127.0.0.1:{memory}", "-SOGoTimeZone", "UTC", "-SOGoLanguage", "English",
                 "-SOGoMailDomain", "example.invalid", "-SxVMemLimit", "512", "-SOGoUserSources",
                 f"({{type=sql;id=users;viewURL=\"{tables}/sogo_users\";canAuthenticate=YES;isAddressBook=NO;"
                 "userPasswordAlgorithm=md5;})"]
        for setting, table in (("SOGoProfileURL", "sogo_user_profile"), ("OCSFolderInfoURL", "sogo_folder_info"),
                               ("OCSSessionsFolderURL", "sogo_sessions_folder"), ("OCSAdminURL", "sogo_admin"),
                               ("OCSEMailAlarmsFolderURL", "sogo_alarms_folder")):
            words += [f"-{setting}", f"{tables}/{table}"]
        self.go("runuser", "-u", "sogo", "--", "env", f"HOME={self.folder}/home", "sogod", *words,
                cwd=self.folder / "home")


SERVERS = {each.name: each for each in (Radicale, Xandikos, Sabre, DaviCal, Cyrus, Sogo)}


def keep(name, users):
    """Runs the server until standard input ends."""
    processes.adopt_orphans()
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: sys.exit(1))
    with tempfile.TemporaryDirectory(prefix="cal", ignore_cleanup_errors=True) as folder:
        os.chmod(folder, 0o755)
        server = SERVERS[name](folder, users)
        try:
            server.start()
            server.wait()
            print(json.dumps({"port": server.port, "folder": folder, "imap_port": getattr(server, "imap_port", 0)}),
                  flush=True)
            sys.stdin.read()
        finally:
            processes.end_all()


@contextlib.contextmanager
def running(name, users=USERS):
    """The server, answering. It ends with the block, or with this process. All of its processes lie below `keeper`."""
    keeper = subprocess.Popen([sys.executable, __file__, name, *users], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, start_new_session=True)
    try:
        line = keeper.stdout.readline()
        if not line:
            raise RuntimeError(f"{name} did not start")
        told = json.loads(line)
        server = SERVERS[name].__new__(SERVERS[name])
        server.folder, server.users, server.keeper = pathlib.Path(told["folder"]), users, keeper.pid
        server.port, server.imap_port = told["port"], told["imap_port"]
        server.origin = f"http://127.0.0.1:{server.port}"
        yield server
    finally:
        keeper.stdin.close()
        keeper.wait()


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in SERVERS:
        print(f"usage: servers.py {'|'.join(SERVERS)} [USER…]", file=sys.stderr)
        return 2
    server = SERVERS[sys.argv[1]]
    if shutil.which(server.program) is None:
        print(f"servers.py: {server.program} is missing; ./run servers installs the servers", file=sys.stderr)
        return 1
    if server.needs_root and os.geteuid() != 0:
        print(f"servers.py: {server.name} needs root, as it runs as a user of its own", file=sys.stderr)
        return 1
    keep(sys.argv[1], sys.argv[2:] or USERS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
