/*
 * Supplies the ordered list of classes that the classification works through. A part goes to the
 * first class with a matching pattern and is then gone for the later ones, so the order of the
 * classes is part of the rules. classOrder picks one of two base tables, adds a round of prefixed
 * classes per number and closes with the catch-all and the total.
 */
#include "bom/class_tables.h"

namespace tw::bom {

// With a leading "*" the letters may stand anywhere, so the class order decides more often: "VR1"
// is taken by Resister here through "*R[0-9]*", while in tableB it gets as far as VOL.
const std::vector<ClassDef>& tableA() {
    static const std::vector<ClassDef> t = {
        {"Chip", {"*U[0-9]*", "*IC[0-9]*", "*模块*"}},
        {"Resister", {"*R[0-9]*"}},
        {"Connector", {"*CON[0-9]*", "*CN[0-9]*"}},
        {"Capacitor", {"*[C][0-9]*", "*[E][0-9]*", "*[BC][0-9]*"}},
        {"Inductance", {"*L[0-9]*"}},
        {"Diode", {"*D[0-9]*", "*ZD[0-9]*", "*LED*"}},
        {"Triode", {"*Q[0-9]*", "*REM[0-9]*", "*IR[0-9]*"}},
        {"Crystal", {"*Y[0-9]*"}},
        {"Antenna", {"*ANT*"}},
        {"Switch", {"SW[0-9]*", "S[0-9]*"}},
        {"KEY", {"*KEY*", "K[0-9]*"}},
        {"VOL", {"*VOL*", "*BASS*", "*TREBLE*", "*BALANCE*", "*ECHO*", "*MIC*", "*VR*", "*RP*"}},
        {"Fuse", {"FB*"}},
        {"Jack", {"*CARD*", "*USB*", "*SD*", "DC*"}},
        {"Jumper", {"*J[0-9]*"}},
    };
    return t;
}

const std::vector<ClassDef>& tableB() {
    static const std::vector<ClassDef> t = {
        {"Chip", {"U[0-9]*", "IC[0-9]*", "模块*"}},
        {"Resister", {"R[0-9]*"}},
        {"Connector", {"CON[0-9]*", "CN[0-9]*"}},
        {"Capacitor", {"[C][0-9]*", "[E][0-9]*", "[BC][0-9]*"}},
        {"Inductance", {"L[0-9]*"}},
        {"Diode", {"D[0-9]*", "ZD[0-9]*", "LED*"}},
        {"Triode", {"Q[0-9]*", "REM[0-9]*", "IR[0-9]*"}},
        {"Crystal", {"Y[0-9]*"}},
        {"Antenna", {"ANT*"}},
        {"Switch", {"SW[0-9]*", "S[0-9]*"}},
        {"KEY", {"KEY*", "K[0-9]*"}},
        {"VOL", {"*VOL*", "*BASS*", "*TREBLE*", "*BALANCE*", "*ECHO*", "*MIC*", "*VR*", "*RP*"}},
        {"Fuse", {"FB*"}},
        {"Jack", {"CARD*", "USB*", "SD*", "DC*"}},
        {"Jumper", {"J[0-9]*"}},
    };
    return t;
}

// For i = 2, "Chip-" becomes "Chip-2" and "U[0-9]*" becomes "2U[0-9]*". The number stands at the
// very start of the pattern, so "12U5" matches round 12 and not round 2.
std::vector<ClassDef> prefixedTable(int i) {
    // No VOL class: the VOL patterns of Table B match anywhere already.
    static const std::vector<ClassDef> base = {
        {"Chip-", {"U[0-9]*", "IC[0-9]*", "模块*"}},
        {"Resister-", {"R[0-9]*"}},
        {"Connector-", {"CON[0-9]*", "CN[0-9]*"}},
        {"Capacitor-", {"[C][0-9]*", "[E][0-9]*", "[BC][0-9]*"}},
        {"Inductance-", {"L[0-9]*"}},
        {"Diode-", {"D[0-9]*", "ZD[0-9]*", "LED[0-9]*"}},
        {"Triode-", {"Q[0-9]*", "REM[0-9]*", "IR[0-9]*"}},
        {"Crystal-", {"Y[0-9]*"}},
        {"Antenna-", {"ANT*"}},
        {"Switch-", {"SW[0-9]*", "S[0-9]*"}},
        {"KEY-", {"KEY*", "K[0-9]*"}},
        {"Fuse-", {"FB*"}},
        {"Jack-", {"CARD*", "USB*", "SD*", "DC*"}},
        {"Jumper-", {"J[0-9]*"}},
    };
    const std::string d = std::to_string(i);
    // The shared base is copied before names and patterns change; edited in place, it would carry
    // the number of one call into the next.
    std::vector<ClassDef> t = base;
    for (ClassDef& c : t) {
        c.name += d;
        for (std::string& p : c.patterns)
            p.insert(0, d);
    }
    return t;
}

// A prefixMode of 2 gives tableB, then rounds 1 and 2; 0 gives tableA and no round. Without a
// hasRound function no round is skipped.
std::vector<ClassDef> classOrder(int prefixMode, const std::function<bool(int)>& hasRound) {
    std::vector<ClassDef> order = prefixMode <= 0 ? tableA() : tableB();
    for (int i = 1; i <= prefixMode; ++i) {
        if (hasRound && !hasRound(i))
            continue;
        auto round = prefixedTable(i);
        order.insert(order.end(), std::make_move_iterator(round.begin()),
                     std::make_move_iterator(round.end()));
    }
    // "?*" matches any designator of at least one character, so it must follow the real classes or
    // it would empty them. The total has no patterns and takes no part.
    order.push_back({kUnknownClass, {"?*"}});
    order.push_back({kTotalClass, {}});
    return order;
}

} // namespace tw::bom
