#!/usr/bin/env python3
"""Writes an "Address.dat" of N made-up contacts: make_address_file.py PATH N"""
import random
import sys

FIRST = ["Anna", "Ben", "Carla", "Dawid", "Elna", "Frik", "Gugu", "Hennie", "Ilse", "Johan", "Karin", "Lwazi"]
LAST = ["Botha", "Dlamini", "Engelbrecht", "Fourie", "Mokoena", "Naidoo", "Pretorius", "Smit", "van Wyk"]
TOWNS = ["Cape Town", "Durban", "Pretoria", "Bloemfontein", "Gqeberha", "Polokwane", "Stellenbosch"]


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    rnd = random.Random(1)
    with open(path, "wb") as out:
        for i in range(count):
            first, last = rnd.choice(FIRST), rnd.choice(LAST)
            fields = [
                f"{first} {last} {i}",
                f"{first.lower()}.{last.lower().replace(' ', '')}{i}@example.org",
                f"0{rnd.randint(10, 89)} {rnd.randint(100, 999)} {rnd.randint(1000, 9999)}",
                f"{rnd.randint(1, 400)} {rnd.choice(LAST)} Street",
                rnd.choice(TOWNS),
                f"{rnd.randint(1000, 9999)}",
                f"{rnd.randint(1, 28)} {rnd.choice(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun'])}",
            ]
            out.write("".join(f + "\r\n" for f in fields).encode("cp1252"))


if __name__ == "__main__":
    main()
