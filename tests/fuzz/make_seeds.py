#!/usr/bin/python3
"""Writes the seed corpus of the fuzz targets (tests/fuzz/corpus/TARGET/) from the test client's message
builders: a few well-formed inputs of each parser, in each target's input layout (see the head of each
*_fuzz.cpp). The fuzzer mutates from these; the files are committed, so run this only to change them.
A finding's regression input is kept beside them under its own name (regression-*), which this script
leaves alone.

    /usr/bin/python3 tests/fuzz/make_seeds.py
"""
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT))

from tests.client import frames, kestrin_peer, messages, pellam_peer  # noqa: E402

CORPUS = ROOT / "tests" / "fuzz" / "corpus"
# The harness's sender and bystander: the first two user slots of the sample Valdor.ini
# (MonsterCount 5000 + SummonMonsterCount 500).
SENDER, BYSTANDER = 5500, 5501
SENDER_ACCOUNT, SENDER_NAME = "fuzzacct", "Fuzzer"
BYSTANDER_NAME = "Bystander"


def c1(head, body=b""):
    return frames.c1(head, body)


def c2(head, body=b""):
    return frames.c2(head, body)


def client_frames():
    """What a client sends before and after its log-in, as plain frames."""
    version, serial = messages.map_server_client_defaults()
    return {
        "login": messages.login("test1", "test1234", "machine-1", 1234, messages.client_version_bytes(version), serial),
        "char_list": messages.character_list_request(),
        "char_create": messages.character_create("Newcomer", 0x20),
        "char_delete": messages.character_delete("Newcomer", "1234567"),
        "char_select": messages.character_select(SENDER_NAME),
        "live": messages.live_report(100000),
        "logout": messages.logout(1),
        "walk": messages.walk(125, 125, [0, 1, 2]),
        "position": messages.position_set(126, 125),
        "chat": messages.chat(SENDER_NAME, "hello"),
        "whisper": messages.whisper(BYSTANDER_NAME, "psst"),
        "attack": messages.attack(BYSTANDER, 120, 3),
        "magic": messages.magic_attack(BYSTANDER, 19),
        "level_point": messages.level_up_point(0),
        "teleport": messages.teleport(0, 130, 130),
        "move_command": messages.move_command(0, 1, 0),
        "map_auth": messages.map_server_auth("test1", b"12345678", [1, 2, 3, 4, 5], 7),
    }


# Frames that must arrive enciphered (C3) to be taken.
ENCIPHERED = {"login", "logout", "teleport", "magic", "map_auth"}


def enciphered_head(frame):
    """The frame marked as it reaches the dispatcher after its decipher: C3/C4 with the plain body."""
    return bytes([0xC3 if frame[0] == 0xC1 else 0xC4]) + frame[1:]


def world_framing():
    """byte 0 receive size, byte 1 mode (1: the harness enciphers plain frames), then the bytes."""
    framer = frames.ClientFramer()
    f = client_frames()
    seeds = {}
    for name in ("login", "char_list", "char_create", "char_select", "live", "logout"):
        seeds[f"plain_{name}"] = bytes([0, 1]) + f[name] if name in ENCIPHERED else bytes([0, 0]) + framer.wrap(f[name])
    seeds["wire_login"] = bytes([0, 0]) + framer.wrap(f["login"], encipher=True)
    seeds["road_in_pieces"] = bytes([7, 1]) + f["login"] + f["logout"]
    seeds["two_frames"] = bytes([0, 0]) + framer.wrap(f["char_list"]) + framer.wrap(f["live"])
    seeds["c2_frame"] = bytes([0, 0]) + framer.wrap(c2(0xF3, bytes([0x00])))
    return seeds


def world_dispatch():
    """Whole frames from the sender in play; C3/C4 marks an enciphered one."""
    f = client_frames()
    seeds = {}
    for name in ("walk", "position", "chat", "whisper", "attack", "magic", "level_point", "teleport",
                 "move_command", "logout", "live", "char_list"):
        seeds[name] = enciphered_head(f[name]) if name in ENCIPHERED else f[name]
    seeds["walk_and_chat"] = f["walk"] + f["chat"] + f["attack"]
    return seeds


def world_links():
    """byte 0 the link (0 login, 1 storage, 2 extended storage), then what the service sends."""
    load = bytearray(8384)
    load[0:4] = bytes([0xC2, 8384 >> 8, 8384 & 0xFF, 0x06])
    load[4] = 1
    struct.pack_into("<h", load, 6, BYSTANDER)
    load[8:8 + len(SENDER_ACCOUNT)] = SENDER_ACCOUNT.encode()
    load[19:19 + len(SENDER_NAME)] = SENDER_NAME.encode()
    load[108:108 + 32 * 237] = b"\xff" * (32 * 237)
    return {
        "login_accepted": bytes([0]) + pellam_peer.server_login_result(1),
        "account_answer": bytes([0]) + pellam_peer.account_answer(1, SENDER, SENDER_ACCOUNT, 1, 2, "1234567"),
        "user_kill": bytes([0]) + pellam_peer.user_kill(SENDER_ACCOUNT, SENDER, 0),
        "other_join": bytes([0]) + pellam_peer.other_join(SENDER_ACCOUNT),
        "vip_state": bytes([0]) + pellam_peer.vip_state(SENDER_ACCOUNT, SENDER, 1, "2030", "01", "01", 60, 1),
        "storage_login": bytes([1]) + bytes([0xC1, 0x08, 0x00, 0x01, 0, 0, 0, 0]),
        "char_list_answer": bytes([1]) + kestrin_peer.char_list_answer(SENDER_ACCOUNT, SENDER),
        "char_load_other": bytes([1]) + bytes(load),
        "quorin_login": bytes([2]) + bytes([0xC1, 0x08, 0x00, 0x01, 0, 0, 0, 0]),
        "friend_state": bytes([2]) + bytes([0xC1, 0x0E, 0xC4]) + messages.fixed(BYSTANDER_NAME, 10) + b"\x00",
    }


def gateway_tcp():
    """byte 0 receive size, then what a game client sends the gateway."""
    version = bytes([0xC1, 0x06, 0x05, 1, 5, 91])
    server_list = bytes([0xC1, 0x04, 0xF4, 0x06])
    address = bytes([0xC1, 0x06, 0xF4, 0x03, 0x00, 0x00])
    return {
        "version": bytes([0]) + version,
        "server_list": bytes([0]) + server_list,
        "server_address": bytes([0]) + address,
        "whole_road": bytes([3]) + version + server_list + address,
        "c2_list": bytes([0, 0xC2, 0x00, 0x05, 0xF4, 0x06]),
    }


def status(code, users, load=10):
    return bytes([0xC1, 0x0E, 0x01, 0]) + struct.pack("<HBBHHH", code, load, 0, users, 0, 100)


def gateway_udp():
    """Datagrams: sender byte (even: the listed address), two length bytes, the datagram."""
    def dgram(sender, data):
        return bytes([sender]) + struct.pack(">H", len(data)) + data
    return {
        "status": dgram(0, status(0, 5)),
        "stranger": dgram(1, status(1, 7)),
        "two_in_one": dgram(0, status(0, 5) + status(20, 9)),
        "split": dgram(0, status(1, 3)[:5]) + dgram(0, status(1, 3)[5:]),
        "closed": dgram(0, status(99, 0, 0x80)),
    }


def storage_login():
    """byte 0 the slot (0 and 1 registered world servers, 2 unregistered), then the frames."""
    return {
        "register": bytes([2]) + pellam_peer.server_login(55903, "Valdor-7", 7),
        "account": bytes([0]) + pellam_peer.account_request("test1", "test1234", SENDER, "machine-1", "10.1.2.3"),
        "account_then_close": bytes([0]) + pellam_peer.account_request("test2", "wrong", SENDER, "m", "10.1.2.3")
        + pellam_peer.user_close("test2", "Corvin"),
        "login_fail": bytes([0]) + pellam_peer.login_fail(SENDER, "test1", 1, 2),
        "vip_state": bytes([1]) + pellam_peer.vip_state_request("test1", SENDER),
        "move": bytes([0]) + pellam_peer.map_server_move(SENDER, "test1", "Aldric", "test1234", 0, 0, 0, 1, 0, 125,
                                                        125),
        "auth": bytes([1]) + pellam_peer.map_server_auth(SENDER, "test1", "Aldric", 1, 1000, [1, 2, 3]),
        "counts": bytes([0]) + pellam_peer.user_counts(0, 100, 3),
        "disconnect": bytes([0]) + pellam_peer.disconnect_account("test1"),
    }


def storage_kestrin():
    """byte 0 the slot (0 and 1 registered world servers, 2 unregistered), then the frames."""
    return {
        "register": bytes([2]) + kestrin_peer.server_login(55903, "Valdor-7", 7),
        "char_list": bytes([0]) + kestrin_peer.char_list("test1", SENDER),
        "char_create": bytes([0]) + kestrin_peer.char_create("test2", "Newcomer", 0x20, SENDER),
        "char_load": bytes([0]) + kestrin_peer.char_load("test1", "Aldric", SENDER),
        "char_save": bytes([0]) + kestrin_peer.char_save("test1", "Aldric", {"cLevel": 13, "Money": 100}),
        "warehouse": bytes([1]) + kestrin_peer.warehouse_list("test1", SENDER),
        "cc_reward": bytes([0]) + kestrin_peer.battlefield_cc_reward("Aldric", 1),
        "list_then_load": bytes([0]) + kestrin_peer.char_list("test2", SENDER)
        + kestrin_peer.char_load("test2", "Corvin", SENDER),
    }


def storage_exkestrin():
    """byte 0 the slot (0 and 1 logged-in world servers, 2 not logged in), then the frames."""
    name = messages.fixed("Aldric", 10)
    return {
        "world_login": bytes([2]) + kestrin_peer.server_login(55903, "Valdor", 7),
        "chat_login": bytes([2]) + kestrin_peer.server_login(0, "Valdor", 0, kind=2),
        "char_close": bytes([0]) + bytes([0xC1, 0x0F, 0x01]) + name + b"\x00\x00",
        "guild_chat": bytes([0]) + bytes([0xC1, 0x6C, 0x50]) + bytes(5) + name + messages.fixed("hello", 90),
        "friend_list": bytes([1]) + bytes([0xC1, 0x0F, 0x60, 0x00]) + struct.pack("<H", SENDER) + name[:9],
        "guild_create": bytes([0]) + bytes([0xC1, 0x30, 0x30]) + messages.fixed("Guild", 9) + name
        + bytes(0x30 - 22),
    }


TARGETS = {
    "world_framing_fuzz": world_framing,
    "world_dispatch_fuzz": world_dispatch,
    "world_links_fuzz": world_links,
    "gateway_tcp_fuzz": gateway_tcp,
    "gateway_udp_fuzz": gateway_udp,
    "storage_login_fuzz": storage_login,
    "storage_kestrin_fuzz": storage_kestrin,
    "storage_exkestrin_fuzz": storage_exkestrin,
}


def main():
    for target, make in TARGETS.items():
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("seed-*"):
            old.unlink()
        for name, data in make().items():
            (folder / f"seed-{name}").write_bytes(data)
        print(f"{target}: {len(list(folder.glob('seed-*')))} seeds")


if __name__ == "__main__":
    main()
