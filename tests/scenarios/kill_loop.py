#!/usr/bin/env python3
"""Kills `quorrin play --headless --console` with SIGKILL at random moments of rounds and purchases
and checks what the player's store holds against what the completed saves held.

    tests/scenarios/kill_loop.py build/release/quorrin --trials 120 [--seed 1] [--dir DIR]

One store lives through all trials. A trial starts the game on it, plays from the menu (upgrades
bought in gems, rounds played for a while with in-round upgrades and then won or lost, back to the
menu), and at a random command sends it and kills the process a few milliseconds later, so that the
kill lands in a long step of a round, in a purchase's save or in the end of a round. Before the
kill, after each save point the game answered (a purchase's click, the round-end window), the
script reads the store file: that is what a completed save held. After the kill it reads the store
again and sorts the trial:

  same      the store holds what the last completed save held
  later     the store is ahead of it: the command the kill interrupted had saved too
  lost      something a completed save held is gone (progress back, or values changed otherwise)

It also counts what the game held in memory just before the killed command and the store did not
(the work lost with the kill): gems picked up in the interrupted round, finished rounds, upgrades;
work done by the killed command itself is not seen. Exit code 1 on any loss.
"""

import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PROGRESS = ["Level", "RoundsPlayed", "PlayerLvlDmg", "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"]
VALUES = PROGRESS + ["Gems", "Money"]
MENU = "UI/Windows/UIWMain/SafeArea"
ROUND = "UI/Windows/UIWGameplay/SafeArea"


def read_store(folder, copy=True):
    """The kv table of the store in `folder` as a dict. After a kill the files are copied first, so
    that opening them (which replays the WAL) leaves the game's own files as the kill left them."""
    db = os.path.join(folder, "player.db")
    if not os.path.exists(db):
        return {}
    source = db
    scratch = None
    if copy:
        scratch = tempfile.mkdtemp(prefix="kill-loop-read-")
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(db + suffix):
                shutil.copy(db + suffix, os.path.join(scratch, "player.db" + suffix))
        source = os.path.join(scratch, "player.db")
    try:
        uri = "file:" + source + ("" if copy else "?mode=ro")
        con = sqlite3.connect(uri, uri=True, timeout=5)
        try:
            return {k: v for k, v in con.execute("SELECT key, value FROM kv")}
        finally:
            con.close()
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)


def seed_store(binary, folder):
    """A player past both tutorials with gems for every upgrade the trials buy."""
    subprocess.run([binary, "play", "--headless", "--console", "--quiet", "--data-dir", folder],
                   input="step 5\nsave\nquit\n", text=True, capture_output=True, check=True)
    con = sqlite3.connect(os.path.join(folder, "player.db"))
    con.execute("UPDATE kv SET value = 1 WHERE key IN ('TutorialCompleted', 'TutorialMenuCompleted')")
    con.execute("UPDATE kv SET value = 10000000 WHERE key = 'Gems'")
    con.commit()
    con.close()


class Game:
    def __init__(self, binary, folder):
        self.p = subprocess.Popen([binary, "play", "--headless", "--console", "--quiet", "--data-dir", folder],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        answer = self.p.stdout.readline().strip()
        if not answer:
            raise RuntimeError("no answer to " + command)
        return answer

    def value(self, name):
        answer = self.send("get " + name)
        return answer[3:] if answer.startswith("ok ") else None

    def memory(self):
        return {k: int(self.value("data." + k)) for k in VALUES}

    def kill_during(self, command, delay):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        time.sleep(delay)
        self.p.send_signal(signal.SIGKILL)
        self.p.wait()


def plan(rng):
    """A random sequence of actions; each is a list of (command, save point reached?) pairs."""
    actions = []
    for _ in range(rng.randint(2, 6)):
        if rng.random() < 0.45:
            stat = rng.choice(["AttackTab/Damage", "AttackTab/FireRate"])
            actions.append([(f"click {MENU}/Tabs/{stat}/UpgradeBtn", True), ("step 31", False)])
        else:
            round_steps = [(f"click {MENU}/PlayButton", False), ("step 90", False)]
            for _ in range(rng.randint(0, 2)):
                round_steps += [(f"click {ROUND}/Bottom/Buttons/AttackTabBtn", False),
                                (f"click {ROUND}/Bottom/Area/AttackTab/Damage/UpgradeBtn", True),
                                (f"step {rng.randint(10, 600)}", False)]
            round_steps.append((f"step {rng.randint(60, 2400)}", False))
            key = rng.choice(["space", "return"])
            round_steps += [(f"key down {key}", False), ("step 1", False), (f"key up {key}", False), ("step 60", "round end"),
                            ("click UI/Windows/UIWRoundEnd/SafeArea/ContinueButton", False), ("step 120", False)]
            actions.append(round_steps)
    return [step for action in actions for step in action]


def compare(saved, older, now):
    """'same', 'later' or 'lost' for the store `now` against the last completed save `saved` (and the
    `older` ones). The store changes only by saves, so a state that is neither the last save nor an
    older one, with no progress behind the last, was written by the save the kill interrupted."""
    if all(now.get(k) == saved.get(k) for k in VALUES):
        return "same"
    if any(now.get(k, 0) < saved.get(k, 0) for k in PROGRESS):
        return "lost"
    if any(all(now.get(k) == old.get(k) for k in VALUES) for old in older):
        return "lost"
    return "later"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--trials", type=int, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dir", default="")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = args.dir or tempfile.mkdtemp(prefix="quorrin-kill-loop-")
    os.makedirs(folder, exist_ok=True)
    seed_store(args.binary, folder)

    counts = {"same": 0, "later": 0, "lost": 0}
    killed_in = {"round": 0, "purchase": 0, "round end": 0, "round-end window": 0, "menu": 0}
    unsaved_gems = {k: 0 for k in killed_in}
    unsaved_rounds = unsaved_upgrades = 0
    for trial in range(args.trials):
        before = read_store(folder)
        game = Game(args.binary, folder)
        game.send("step 30")
        if game.value("window") != "UIWMain":
            print(f"trial {trial}: the menu did not show", file=sys.stderr)
            return 2
        loaded = game.memory()
        # The menu sets money to 80 at every show; everything else must be what the store held.
        if any(loaded[k] != before.get(k) for k in VALUES if k != "Money"):
            print(f"trial {trial}: the game loaded {loaded}, the store held {before}", file=sys.stderr)
            counts["lost"] += 1
        saved = dict(before)
        older = []
        steps = plan(rng)
        kill_at = rng.randrange(len(steps))
        memory = loaded
        where = "menu"
        for i, (command, save_point) in enumerate(steps):
            if i == kill_at:
                window = game.value("window")
                # A round that ended keeps its gameplay window for the half second before its save.
                where = ("purchase" if "UpgradeBtn" in command
                         else "round end" if save_point == "round end" or window == "UIWGameplay" and game.value("round.active") == "false"
                         else "round" if game.value("round.active") == "true"
                         else "round-end window" if window == "UIWRoundEnd" else "menu")
                killed_in[where] += 1
                # Long steps run for a while: a kill anywhere in them; a click saves within a few ms.
                delay = rng.uniform(0, 0.004) if "click" in command else rng.uniform(0, 0.05)
                game.kill_during(command, delay)
                break
            answer = game.send(command)
            memory = game.memory()
            if not answer.startswith("ok"):
                continue  # a button not there in this state (a round already lost): nothing happened
            if save_point is True or (save_point == "round end" and game.value("window") == "UIWRoundEnd"):
                now = read_store(folder, copy=False)
                if now != saved:
                    older.append(saved)
                    saved = now
        else:
            game.kill_during("step 1", 0)
        after = read_store(folder)
        verdict = compare(saved, older, after)
        counts[verdict] += 1
        if verdict == "lost":
            print(f"trial {trial}: LOST: completed save held {saved}, the store holds {after}")
        # What the game held before the killed command and the store lacks; when that command's own
        # save went through (a purchase: progress ahead, gems spent), nothing held was lost.
        if not any(after.get(k, 0) > memory[k] for k in PROGRESS):
            unsaved_gems[where] += max(0, memory["Gems"] - after.get("Gems", 0))
        unsaved_rounds += max(0, memory["RoundsPlayed"] - after.get("RoundsPlayed", 0))
        unsaved_upgrades += sum(max(0, memory[k] - after.get(k, 0)) for k in PROGRESS[2:])

    final = read_store(folder)
    print(f"{args.trials} trials: {counts['same']} held the last completed save, {counts['later']} a later save made by the "
          f"interrupted command, {counts['lost']} lost something a completed save held")
    print("killed during: " + ", ".join(f"{v} {k}" for k, v in killed_in.items()))
    print("work lost with the kills (held in memory, not yet saved): gems picked up, by where the kill came: " +
          ", ".join(f"{v} {k}" for k, v in unsaved_gems.items()) + f"; {unsaved_rounds} finished rounds, {unsaved_upgrades} upgrades")
    print(f"the store after all trials: level {final.get('Level')}, rounds {final.get('RoundsPlayed')}, "
          f"stat levels {[final.get(k) for k in PROGRESS[2:]]}")
    if not args.dir:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if counts["lost"] else 0


if __name__ == "__main__":
    sys.exit(main())
