// The touch rule table: the map of the building. Entries in pass order (room 1 first, each
// room's main views before its close-ups); the notation is described in touch_rules.cpp.
#include <string_view>

namespace touch {

// Returns the rules as one string literal, which exists for the whole run, so the view stays valid
// for any caller. Order carries meaning. A "same as" line must come after the view it copies, as
// bg4-1z does after bg4-1, and "64: as 63" needs the test of 63 above it in the same entry. Tests
// are appended in the order written. A view may head one entry; a second is reported by the
// parser. Headers start in column zero and tests are indented, so a test that loses its indent
// would be read as a header.
std::string_view tableText() {
    // Everything up to the closing bracket and quote is data, so a C++ comment in here would
    // become part of the rules. Brackets in nested decisions do no harm unless one is directly
    // followed by a double quote, which would end the literal. The text begins with a line break,
    // so the first heading is on its second line. Where conditions overlap, the narrower stands
    // first: for tag 93 "event409a and event409b" comes ahead of "event409a" alone, since both
    // hold when both flags are set. A list or range numbers its tags from 1, so "29..40: organ
    // key" makes twelve tests with k 1 to 12.
    return R"(
# ---- Room 1 ----
bg4-1
    26: go bg4-1-1a
    27: go bg4-1-2a
    44: go [spot 1-3]
    77: if event428b: go bg4-1-4a | else: go bg4-1-4a2
bg4-1z: same as bg4-1
bg4-1g
    283: story scene 3
bg4-1-2a
    28: go bg4-1-2a-1a
    43: if event404c: go bg4-1-2a-2a | else: go bg4-1-2a-2e
    123: return view := bg4-1-2a; go bg4-2-5a
bg4-1-2a-1a
    41: if event404b: (if event404a: go bg4-1-2a-1a-1a | else: go bg4-1-2a-1a-1b) | else: go bg4-1-2a-1a-2a
bg4-1-2a-1a-1a
    29..40: organ key
    258: sound se_riddle127; show bg4-1-2a-1a-1b; event 404a; event404a := false; sound se_riddle108
bg4-1-2a-1a-1b
    42: with item4_5: event404b := false; event 404c | else: continue
    29..40: organ key
bg4-1-2a-1a-2a
    29..40: organ key
bg4-1-2a-2a
    254: message 454
bg4-1-2a-2e
    199: to main view bg4-7
bg4-1-3a
    46: go bg4-1-3a-1a
    50: if event431item4_17 and not event431item4_17b: go bg4-1-3a-3c | if event431item4_17b and not event431item4_17: go bg4-1-3a-3b | else: go bg4-1-3a-3a
    54: if event432a: go bg4-1-3a-4a | else: go bg4-1-3a-4b
    57: if event440a: go bg4-1-3a-5a | else: go bg4-1-3a-5b
    60: if item4_22: go bg4-1-3a-6c | if event440b: go bg4-1-3a-6a | else: go bg4-1-3a-6b
    62: if event411opened: go [spot 7 open] | else: go [spot 7 closed]
bg4-1-3a2, bg4-1-3b, bg4-1-3b2: same as bg4-1-3a
bg4-1-3a-1a
    235: message 413
bg4-1-3a-2a
    259: sound se_riddle133; show bg4-1-3a-2b; event 406
bg4-1-3a-3a
    236: with item4_17: hide; event 431 | with item4_17b: hide; event 431d | else: message 414
    58: return view := bg4-1-3a-3a; show bg4-1-3a-5a; continue
    47: return view := bg4-1-3a-3a; show bg4-1-3a-1a; continue
bg4-1-3a-3b
    275: hide; event 431b
    58: return view := bg4-1-3a-3b; show bg4-1-3a-5a; continue
    47: return view := bg4-1-3a-3b; show bg4-1-3a-1a; continue
bg4-1-3a-3c
    275: hide; event 431f
    53: if event411opened: go bg4-1-3a-3c-1 | if event432a: go bg4-1-3a-3c-2 | else: go bg4-1-3a-3c-3
    58: return view := bg4-1-3a-3c; show bg4-1-3a-5a; continue
    47: return view := bg4-1-3a-3c; show bg4-1-3a-1a; continue
bg4-1-3a-3c-1
    249: message 441
bg4-1-3a-4a
    234: with item4_17b: hide; event 432 | else: message 412
    61: return view := bg4-1-3a-4a; show bg4-1-3a-6a
bg4-1-3a-4b
    56: if event411opened: go bg4-1-3a-4b-1 | if event431item4_17b: go bg4-1-3a-4b-2 | else: go bg4-1-3a-4b-3
    61: return view := bg4-1-3a-4b; show bg4-1-3a-6a
bg4-1-3a-4b-1
    250: message 441
bg4-1-3a-5a
    237: with item4_3b: hide; event 440 | else: message 415
bg4-1-3a-6a
    238: with item4_3b: hide; event 440b | else: message 415
bg4-1-3a-6b
    278: sound se_riddle129; show bg4-1-3a-6c; event 440d
bg4-1-3a-7a
    67: if message416Flag: message 416; message416Flag := false | else: event411opened := true; sound se_riddle105; go [spot 7 open]
bg4-1-3a-7b, bg4-1-3a-7c, bg4-1-3a-7d: same as bg4-1-3a-7a
bg4-1-3a-7e
    72: socket 5
    63: sound se_riddle105; event411opened := false; go [spot 7 closed]
    64: as 63
    68, 69, 70, 71: socket
    239: once message 418
bg4-1-3a-7i
    74: if event437a: hide; event 437; continue | else: continue
    63: sound se_riddle105; event411opened := false; go [spot 7 closed]
    64: as 63
    25: with item4_3c: event 445a | with item4_3d: event 448a | else: nothing
bg4-1-3a-7p
    63: event411opened := false; go [spot 7 closed]
    64: as 63
    281: sound se_riddle108; show bg4-1-3a-7q; event 445b
bg4-1-3a-7q
    63: sound se_riddle105; event411opened := false; go [spot 7 closed]
    64: as 63
bg4-1-4a
    78: if event428b: go bg4-1-4a-1a | else: go bg4-1-4a-1b
    90: go bg4-1-4a-2a
    91: if item4_1: go bg4-1-4a-3a2 | else: go bg4-1-4a-3a
bg4-1-4a2: same as bg4-1-4a
bg4-1-4a-1a
    229: message 406
bg4-1-4a-1b
    80: if event435item4_15 and not event435item4_18: go bg4-1-4a-1b-1c | if event435item4_18 and not event435item4_15: go bg4-1-4a-1b-1b | else: go bg4-1-4a-1b-1a
    83: if not event429item4_3: go bg4-1-4a-1b-2b | if event429item4_24: go bg4-1-4a-1b-2a | else: go bg4-1-4a-1b-2c
bg4-1-4a-1b-1a
    81: with item4_15: hide; event 435 | with item4_18: hide; event 435d | else: nothing
bg4-1-4a-1b-1b
    81: hide; event 435b
bg4-1-4a-1b-1c
    81: hide; event 435f
bg4-1-4a-1b-2a
    87: go bg4-1-4a-1b-2a-1
    84: with item4_3, item4_3b, item4_3c, item4_3d: hide; event 429 | with item4_24, item4_24b: hide; event 429d | else: message 437
bg4-1-4a-1b-2b
    87: go bg4-1-4a-1b-2b-1
    84: hide; event 429b
bg4-1-4a-1b-2c
    87: go bg4-1-4a-1b-2c-1
    85: hide; event 429f
bg4-1-4a-1b-2b-1
    248: message 438
bg4-1-4a-1b-2c-1
    251: message 448
bg4-1-4a-3a
    257: sound se_riddle127; show bg4-1-4a-3a2; event 403; sound se_riddle118
    93: if item4_5: go bg4-1-4a-3a-d | if event409a and event409b: go bg4-1-4a-3a-a | if event409a: go bg4-1-4a-3a-d | if event409b: go bg4-1-4a-3a-b | else: go bg4-1-4a-3a-c
bg4-1-4a-3a2
    93: if item4_5: go bg4-1-4a-3a-d | if event409a and event409b: go bg4-1-4a-3a-a | if event409a: go bg4-1-4a-3a-d | if event409b: go bg4-1-4a-3a-b | else: go bg4-1-4a-3a-c
bg4-1-4a-3a-a
    230: with item4_4: sound se_riddle109; show bg4-1-4a-3a-b; event409a := false; clear selection; remove item4_4 | else: message 407
bg4-1-4a-3a-b
    95: sound se_riddle117; event409b := false; go bg4-1-4a-3a-c
bg4-1-4a-3a-c
    264: sound se_riddle111; show bg4-1-4a-3a-d; event 409

# ---- Room 2 ----
bg4-2
    97: go bg4-2-1b
    99: go bg4-2-2a
    108: go bg4-2-3a
    111: go bg4-2-4a
    122: go bg4-2-5a
bg4-2-2a
    100: go bg4-2-2a-1a
    101: if not event405b: go bg4-2-2a-2c | if event405a: go bg4-2-2a-2a | else: go bg4-2-2a-2b
bg4-2-2a-2a
    102: go bg4-2-2a-2a-1
    231: message 408
bg4-2-2a-2b
    266: sound se_riddle129; show bg4-2-2a-2c; event 405b; event405b := false
bg4-2-2a-2a-1
    103, 104, 105: counter riddle1
bg4-2-3a
    109: go bg4-2-3a-1a
    110: go bg4-2-3a-2a
bg4-2-4a
    112: go bg4-2-4a-1a
    113: go bg4-2-4a-2a
    114: if item4_18: go bg4-2-4a-3c | if event433a: go bg4-2-4a-3a | else: go bg4-2-4a-3b
bg4-2-4a-3a
    115: if stageProgress = 3: go bg4-2-4a-3a-1 | else: message 458
    232: message 410
bg4-2-4a-3a-1
    116, 117, 118, 119: counter riddle5
bg4-2-4a-3b
    277: show bg4-2-4a-3c; event 433a
bg4-2-5a
    255: sound se_riddle124; message 455

# ---- Room 3 ----
bg4-3
    125: go bg4-3-1a
    131: go bg4-3-2a
    134: go bg4-3-3a
bg4-3-1a
    126: if item4_23: go bg4-3-1a-1d | if event441a and event441b: go bg4-3-1a-1a | if event441a: go bg4-3-1a-1d | if event441b: go bg4-3-1a-1b | else: go bg4-3-1a-1c
    130: go bg4-3-1a-2a
bg4-3-1a-1a
    276: with item4_17: event 430 | with item4_3b: hide; event 441 | else: message 447
bg4-3-1a-1b
    276: sound se_riddle204; go bg4-3-1a-1c; event441b := false
bg4-3-1a-1c
    279: sound se_riddle111; show bg4-3-1a-1d; event 441b
bg4-3-2a
    132: if event446a: go bg4-3-2a-1a | else: sound se_riddle137; story scene 2
bg4-3-2b
    282: hide; story scene 2 keeping icon ads
bg4-3-2a-1a
    133: with item4_25: hide; event 446 | else: nothing
    256: message 456; sound se_riddle124
bg4-3-3a
    135: go bg4-3-3a-1a
    136: if item4_17: go bg4-3-3a-2c | if event402b: go bg4-3-3a-2a | else: go bg4-3-3a-2b
bg4-3-3a-2a
    139: go bg4-3-3a-2a-1a
    137: if event402a: message 403; sound se_riddle122 | else: sound se_riddle104; show bg4-3-3a-2b; event402b := false
bg4-3-3a-2a-1a
    227: once message 402
    142: clock turn
    141: event 402
bg4-3-3a-2b
    139: go bg4-3-3a-2a-1a
    137: sound se_riddle127; show bg4-3-3a-2c; event 402c
bg4-3-3a-2c
    139: go bg4-3-3a-2a-1a

# ---- Room 4 ----
bg4-4
    145: return view := bg4-4; go bg4-4-1a-1a
    143: go bg4-4-1a
    147: go bg4-4-2a
    154: go bg4-4-3a
    157: go bg4-4-4a
bg4-4-1a
    144: if event428a: go bg4-4-1a-1a | else: go bg4-4-1a-1b
    253: message 453
bg4-4-1a-1a
    228: with item4_11: hide; event 428 | else: message 405
bg4-4-1a-1b
    146: if event428b: hide; event 428b | else: nothing
bg4-4-2a
    148: go bg4-4-2a-1a
    149: if not event408b: go bg4-4-2a-2c | if event408a: go bg4-4-2a-2a | else: go bg4-4-2a-2b
    152: if item4_4: go bg4-4-2a-3d | else: go bg4-4-2a-3a
bg4-4-2a-2a
    150: if item4_4: sound se_riddle117; show bg4-4-2a-2b; event408a := false | else: sound se_riddle105; message 409
bg4-4-2a-2b
    265: sound se_riddle127; show bg4-4-2a-2c; event 408; event408b := false
bg4-4-2a-3a
    263: with item4_2: hide; event 407 | else: nothing
bg4-4-3a
    155: go bg4-4-3a-1a
    156: go bg4-4-3a-2a
bg4-4-4a
    158: go bg4-4-4a-1a
    159: go bg4-4-4a-2a

# ---- Room 5 ----
bg4-5a
    160: if item4_14: go bg4-5a-1d | if event419a and event424a: go bg4-5a-1a | if event419a: go bg4-5a-1d | if event424a: go bg4-5a-1b | else: go bg4-5a-1c
    170: if event427item4_16opened or event427item4_19opened: go bg4-5a-2b | else: go bg4-5a-2a
    212: return view := bg4-5a; go bg4-8-1a
bg4-5z
    260: sound se_riddle133; show bg4-5a; event 406
    160: if item4_14: go bg4-5a-1d | if event419a and event424a: go bg4-5a-1a | if event419a: go bg4-5a-1d | if event424a: go bg4-5a-1b | else: go bg4-5a-1c
    170: if event427item4_16opened or event427item4_19opened: go bg4-5a-2b | else: go bg4-5a-2a
    212: return view := bg4-5z; go bg4-8-1a
bg4-5a-1a
    242: with item4_9b: hide; event 419 | else: message 425
bg4-5a-1b
    162..166: sequence button
bg4-5a-1c
    273: sound se_riddle213; show bg4-5a-1d; event 424c
bg4-5a-1d
    169: go bg4-5a-1d-1
bg4-5a-1d-1
    247: message 433
bg4-5a-2a
    171: go bg4-5a-2a-1a
    172: if item4_10: go bg4-5a-2a-2b | else: go bg4-5a-2a-2a
bg4-5a-2b
    124: to main view bg4-3
    171: if event427item4_16opened: go bg4-5a-2a-1b | if event427item4_19opened: go bg4-5a-2a-1c; continue | else: go bg4-5a-2a-1a
bg4-5a-2a-1a
    245: with item4_16: event427item4_16opened := true; remove item4_16; hide; picture bg4-5a-2a-1b; event 427 | with item4_19: event427item4_19opened := true; remove item4_19; hide; picture bg4-5a-2a-1c; event 427 | else: message 429
bg4-5a-2a-1b
    177: add item4_16; event427item4_16opened := false; hide; picture bg4-5a-2a-1a; event 427e; continue
bg4-5a-2a-1c
    177: add item4_19; event427item4_19opened := false; hide; picture bg4-5a-2a-1a; event 427e; continue
bg4-5a-2a-2a
    269: sound se_riddle206; show bg4-5a-2a-2b; event 420
bg4-5f
    178: go bg4-5f-1a; (if event437b: event 437b)
    170: if event427item4_16opened or event427item4_19opened: go bg4-5a-2b | else: go bg4-5a-2a
    212: return view := bg4-5f; go bg4-8-1a
bg4-5f-1a
    179: go bg4-5f-1a-1a
    180: if event438a: go bg4-5f-1a-2a | else: go bg4-5f-1a-2a1
bg4-5f-1a-1a
    261: with item4_3: event 439 | else: nothing
bg4-5f-1a-2a
    181..186: counter riddle6
    187: message 446
bg4-5f-1a-2a1
    187: sound se_riddle201; (if item4_24: go bg4-5f-1a-2c | else: go bg4-5f-1a-2b)
bg4-5f-1a-2b
    280: sound se_riddle111; show bg4-5f-1a-2c; event 442b

# ---- Room 6 ----
bg4-6
    190: if item4_8: go bg4-6-1b | else: go bg4-6-1a
    191: if event416a: go bg4-6-2a | else: go bg4-6-2d
bg4-6-1a
    267: sound se_riddle127; show bg4-6-1b; event 415
bg4-6-2a
    192..196: counter riddle3
    244: once message 427
bg4-6-2d
    198: if event426a: go bg4-6-2f-1; once message 434 | else: go bg4-6-2f-2
bg4-6-2f-1
    274: show bg4-6-2f-2; event 426
bg4-6-2f-2
    262: chalice

# ---- Room 7 ----
bg4-7
    200: if item4_12: go bg4-7-1c | if event421a: go bg4-7-1a | else: go bg4-7-1b
    204: return view := bg4-7; (if not event422b: go bg4-7-2c | if event422a: go bg4-7-2a | else: go bg4-7-2b)
    210: if item4_9: go bg4-7-3b | else: go bg4-7-3a
bg4-7-1a
    201: show bg4-7-1a-1
bg4-7-1a-1
    202: with item4_11: hide; event 421 | else: message 430
bg4-7-1b
    271: sound se_riddle111; show bg4-7-1c; event 421b
bg4-7-2a
    243: with item4_12b: hide; event 422 | else: message 426
bg4-7-2b
    207: with item4_10, item4_12: (if item4_10 and item4_12: hide; event 422b) | else: nothing
bg4-7-2c
    208: if item4_13: go bg4-7-2e | else: go bg4-7-2d
bg4-7-2d
    209: sound se_riddle301; go bg4-7-2e-1
    272: hide; sound se_riddle127; event 423
bg4-7-2e
    209: sound se_riddle301; go bg4-7-2e-1
bg4-7-2e-1
    246: message 432
bg4-7-3a
    268: sound se_riddle220; show bg4-7-3b; event 417

# ---- Room 8 ----
bg4-8
    211: return view := bg4-8; go bg4-8-1a
    205: return view := bg4-8; (if not event422b: go bg4-7-2c | if event422a: go bg4-7-2a | else: go bg4-7-2b)
bg4-8-1a
    213: if not item4_11: go bg4-8-1a-1a | if event436item4_15 and event436item4_18: go bg4-8-1a-1b | if event436item4_15: go bg4-8-1a-1d | if event436item4_18: go bg4-8-1a-1c | else: go bg4-8-1a-1a
    216: if not event414item4_3: go bg4-8-1a-2b | if event414item4_24: go bg4-8-1a-2a | else: go bg4-8-1a-2c
bg4-8-1a-1a
    270: sound se_riddle127; show bg4-8-1a-1b; event 413
bg4-8-1a-1b
    214: with item4_15: hide; event 436 | with item4_18: hide; event 436d | else: nothing
bg4-8-1a-1c
    214: hide; event 436b
bg4-8-1a-1d
    214: hide; event 436f
bg4-8-1a-2a
    217: go bg4-8-1a-2a-1
    218: with item4_3, item4_3b, item4_3c, item4_3d: hide; event 414 | with item4_24, item4_24b: hide; event 414d | else: message 422
bg4-8-1a-2b-1
    240: message 423
bg4-8-1a-2b-2
    252: message 449
bg4-8-1a-2b
    217: go bg4-8-1a-2b-1
    218: event 414b
bg4-8-1a-2c
    217: go bg4-8-1a-2b-2
    219: hide; event 414f
bg4-8-2a
    241: if event437a: hide; event 437 | else: nothing
)";
}

}  // namespace touch
