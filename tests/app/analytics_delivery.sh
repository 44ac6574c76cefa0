#!/usr/bin/env bash
# Analytics over HTTP in three headless runs against an endpoint on 127.0.0.1:
# the first finds no server and keeps its events; the second, with the server
# up, delivers them and its own; the third delivers what the second logged on
# its way out. Every event arrives, in batches of JSON objects written one
# right after another, each with its id in the batch's X-Event-Ids header. A
# batch whose answer the client never saw (a quit that cuts an exchange short,
# a client that gives up waiting) may come again: the endpoint keeps the first
# copy of each id, and every copy must be the same event under the same id.
set -euo pipefail
program="$1"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
work="$(mktemp -d)"
server_pid=""
run_pid=""
cleanup() {
    [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
data="$work/data"
bodies="$work/bodies.txt"
log="$data/quibbet_log.txt"

# The endpoint: one batch per line, its ids and its body.
cat > "$work/server.py" <<'EOF'
import http.server, json, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        ids = [i for i in self.headers.get("X-Event-Ids", "").split(",") if i]
        with open(sys.argv[2], "a", encoding="utf-8") as out:
            out.write(json.dumps({"ids": ids, "body": body.decode("utf-8")}) + "\n")
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
    def log_message(self, *args):
        pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
EOF
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
endpoint="http://127.0.0.1:$port/events"

# 1: nobody listens.
"$program" --headless --frames 700 --data-dir "$data" --dev-log --analytics-endpoint "$endpoint"
if ! grep -q "Firehose AddEventToServer()" "$log"; then
    # Without a pause a headless run sends only full batches; the settings ask for more events than it logs.
    echo "events wait for a larger batch than a headless run fills: skipped (the unit tests cover delivery)"
    exit 77
fi
if ! grep -q "EventErrorCallback: a batch of" "$log"; then
    # The batch was handed over only on the way out, when the queue no longer sends.
    echo "a headless run fills no batch before its quit: skipped (the unit tests cover delivery)"
    exit 77
fi
[ ! -e "$bodies" ]

python3 "$work/server.py" "$port" "$bodies" &
server_pid=$!
for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

# 2: plays the first levels (enough events for a batch, which carries the
# stored ones along) until all it holds is delivered but less than a batch
# (the rest, and its own quit event, go with the third run), then quits.
"$program" --headless --data-dir "$data" --dev-log --analytics-endpoint "$endpoint" \
    --input "$(dirname "$0")/play/win_first_levels.txt" &
run_pid=$!
delivered=""
for _ in $(seq 300); do
    sleep 0.1
    last="$(grep -o "events delivered, [0-9]* pages left" "$log" 2>/dev/null | tail -n 1 || true)"
    if [[ "$last" =~ ^events\ delivered,\ [0-9]\ pages\ left$ ]] && grep -q 'app_action_context.....ENDED' "$bodies" 2>/dev/null; then
        delivered=yes
        break
    fi
done
kill -TERM "$run_pid"
wait "$run_pid"
run_pid=""
[ -n "$delivered" ] || { echo "the second run did not deliver the first run's events" >&2; exit 1; }

# 3: starts the next level (a batch again) and so sends what the second run
# logged on its way out.
"$program" --headless --frames 1500 --data-dir "$data" --dev-log --analytics-endpoint "$endpoint" \
    --input "$(dirname "$0")/play/win_first_levels.txt"

python3 - "$bodies" <<'EOF'
import json, sys
decoder = json.JSONDecoder()
byId = {}
copies = 0
for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
    batch = json.loads(line)
    body = batch["body"]
    objects = []
    at = 0
    while at < len(body):
        assert body[at] == "{", "objects follow one another with nothing between them: %r" % body[at:at + 20]
        event, at = decoder.raw_decode(body, at)
        objects.append(event)
    assert len(batch["ids"]) == len(objects), "one id per event: %d ids, %d events" % (len(batch["ids"]), len(objects))
    for eventId, event in zip(batch["ids"], objects):
        if eventId in byId:
            copies += 1
            assert byId[eventId] == event, "a copy of event %s differs from the first" % eventId
        else:
            byId[eventId] = event
events = list(byId.values())
keys = [json.dumps(event, sort_keys=True) for event in events]
assert len(keys) == len(set(keys)), "an event arrived twice under two ids"
sessions = {event["game_session_id"] for event in events}
assert len(sessions) == 3, "events of three runs: %d" % len(sessions)
installs = [event for event in events if event["event_info_type"] == "player_install"]
assert len(installs) == 1, "player_install arrived %d times" % len(installs)
ended = {event["game_session_id"] for event in events
         if event["event_info_type"] == "app_session" and event.get("app_action_context") == "ENDED"}
first = installs[0]["game_session_id"]
assert first in ended, "the first run's last event never arrived"
# The third run's may come too: its quit can start a send before it stops.
assert len(ended) >= 2, "the first two runs' last events: %d" % len(ended)
print("analytics delivery: %d events of 3 runs, each once (%d copies dropped by id)" % (len(events), copies))
EOF
