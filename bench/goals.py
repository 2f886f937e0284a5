#!/usr/bin/python3
"""The last lines of make bench: every goal that the benchmarks wrote into the goals file, in
the order they wrote them, each marked met or MISSED, then the count.

A goal is one line of the file: NAME VALUE OP GOAL, for example "render-vs-pillow 24.10 >= 20",
NAME one word, VALUE the figure measured, OP one of >= > <= <, GOAL the figure it is held to.
A VALUE that is not a number (such as "failed", when the measurement itself failed) is missed.
Empty lines and lines that begin with # are passed over.

Usage: goals.py GOALS
Prints "goal NAME VALUE OP GOAL met|MISSED" for each, then "N of M goals met". Exits 0 when
the file could be read, however many goals were missed; 1 when it is missing, holds no goal,
names a goal twice or has a line of another form (which is named).
"""
import math
import sys

TESTS = {
    ">=": lambda value, goal: value >= goal,
    ">": lambda value, goal: value > goal,
    "<=": lambda value, goal: value <= goal,
    "<": lambda value, goal: value < goal,
}


def Number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return None if math.isnan(value) else value


def ReadGoals(path):
    """The goals of the file as (NAME, VALUE, OP, GOAL) texts, or a message on the first line
    that is not a goal."""
    goals, names = [], set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            where = "%s line %d" % (path, number)
            if len(words) != 4 or words[2] not in TESTS or Number(words[3]) is None:
                return None, "%s: %r is not NAME VALUE OP GOAL (OP one of %s)" % (
                    where, line.rstrip("\n"), " ".join(TESTS))
            if words[0] in names:
                return None, "%s: the goal %s is given twice" % (where, words[0])
            names.add(words[0])
            goals.append(tuple(words))
    if not goals:
        return None, "%s holds no goal" % path
    return goals, None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: goals.py GOALS")
    try:
        goals, problem = ReadGoals(sys.argv[1])
    except OSError as e:
        sys.exit("goals: %s: %s" % (sys.argv[1], e.strerror))
    if problem:
        sys.exit("goals: " + problem)
    width = max(len(name) for name, _, _, _ in goals)
    met = 0
    for name, value, op, goal in goals:
        number = Number(value)
        ok = number is not None and TESTS[op](number, float(goal))
        met += ok
        print("goal %-*s %8s %-2s %-6s %s" % (width, name, value, op, goal,
                                              "met" if ok else "MISSED"))
    print("%d of %d goals met" % (met, len(goals)))


if __name__ == "__main__":
    main()
