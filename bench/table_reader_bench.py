#!/usr/bin/env python3
"""Times Python's csv module on a table file: rows streamed one by one (the first read of this
fresh process, and the best of three), and rows kept in a list (as a table that stays loaded,
best of three)."""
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


def timed(read, path, times):
    """The seconds of each read, in order, and the rows read."""
    seconds, rows = [], 0
    for _ in range(times):
        start = time.perf_counter()
        rows = read(path)
        seconds.append(time.perf_counter() - start)
    return rows, seconds


def main():
    path = sys.argv[1]
    rows, s = timed(streamed, path, 3)
    _, k = timed(kept, path, 3)
    first, s, k = s[0], min(s), min(k)
    print(f"rows={rows} first_streamed_seconds={first:.6f} "
          f"first_streamed_rows_per_second={rows / first:.0f} streamed_seconds={s:.6f} "
          f"streamed_rows_per_second={rows / s:.0f} kept_seconds={k:.6f} "
          f"kept_rows_per_second={rows / k:.0f}")


if __name__ == "__main__":
    main()
