#!/usr/bin/env python3
"""Times Python's csv module on a table file, best of three reads: rows streamed one by one,
and rows kept in a list (as a table that stays loaded)."""
import csv
import sys
import time


def streamed(path):
    with open(path, newline="", encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in csv.reader(f))


def kept(path):
    with open(path, newline="", encoding="utf-8", errors="replace") as f:
        rows = list(csv.reader(f))
    return len(rows)


def best(read, path):
    seconds, rows = None, 0
    for _ in range(3):
        start = time.perf_counter()
        rows = read(path)
        elapsed = time.perf_counter() - start
        seconds = elapsed if seconds is None else min(seconds, elapsed)
    return rows, seconds


def main():
    path = sys.argv[1]
    rows, s = best(streamed, path)
    _, k = best(kept, path)
    print(f"rows={rows} streamed_seconds={s:.6f} streamed_rows_per_second={rows / s:.0f} "
          f"kept_seconds={k:.6f} kept_rows_per_second={rows / k:.0f}")


if __name__ == "__main__":
    main()
