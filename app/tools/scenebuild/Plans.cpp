// The level design draws each level as an ASCII map (two characters a cell).
// This turns those maps into plans: cells, rooms, doors, windows, stairs,
// ladders and the marks placed on them, with the heights of each level.
#include "Plans.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <regex>
#include <set>
#include <sstream>

namespace scenebuild {
namespace {

struct LevelInfo {
    const char* heading;  // text the map's nearest heading contains
    const char* scene;
    int level;
    const char* title;
    double cell;
    double floorY;
    double height;
};

// Heights are ours: the document gives the plan, the storeys are sized so the
// stair rises stay under the player's step.
const LevelInfo kLevels[] = {
    {"OUTDOOR", "OUTDOOR", 0, "Moor", 2.0, 0.0, 9.0},
    {"Ground floor", "GamePlay", 0, "Ground floor", 1.0, 0.0, 3.2},
    {"Upper floor", "GamePlay", 1, "Upper floor", 1.0, 3.6, 3.0},
    {"Attic", "GamePlay", 2, "Attic", 1.0, 7.0, 2.6},
    {"Basement", "GamePlay", -1, "Basement", 1.0, -3.4, 3.0},
    {"DARKFLOORS", "DARKFLOORS", 0, "Dark floors", 1.0, 0.0, 4.0},
};

bool IsRowLine(const std::string& l) {
    static const std::regex re(R"(^ {0,2}\d{1,2}( |$))");
    return std::regex_search(l, re);
}

std::string Cell(const std::string& row, int c) {
    std::string s = row.size() > size_t(4 + 2 * c) ? row.substr(4 + 2 * c, 2) : std::string();
    while (s.size() < 2) s += ' ';
    return s;
}

// One character a cell: what the builder makes of it.
char KindOf(const std::string& t) {
    if (t == "##") return '#';
    if (t == "%%") return '%';
    if (t == "==") return '=';
    if (t == "^^") return '^';
    if (t == "vv") return 'v';
    if (t == "HH") return 'H';
    if (t == "__") return '_';
    if (t == "::") return ':';
    if (t == "//") return '/';
    if (t == "HD" || t == "DF" || t == "||") return 'D';
    if (t == "++") return 'A';  // an open arch
    if (std::isdigit((unsigned char)t[0]) && std::isdigit((unsigned char)t[1])) return 'D';
    return ' ';
}

bool Blocks(char k) { return k == '#' || k == '%' || k == '=' || k == 'D' || k == '/'; }
bool Solid(char k) { return k == '#' || k == '%' || k == '=' || k == 'D'; }

bool IsMarkerToken(const std::string& t) {
    static const std::regex re(R"(^(w[0-9ab]|s\d|z[0-9p]|t\d|p[0-9ab]|P\d|i[0-9a-k]|h\d|v\d|b\d|m\d|BB|CL|@@|BA|LG|\(\)|\[\])$)");
    return std::regex_match(t, re);
}

bool IsMarkOrNumber(const std::string& t) {
    return IsMarkerToken(t) || (std::isdigit((unsigned char)t[0]) && std::isdigit((unsigned char)t[1]));
}

// True when cell c of a drawn row is part of a word of a label ("gallery",
// "U02") rather than a mark standing alone or among marks ("p3p3", "44t3").
bool InWord(const std::string& body, int c) {
    size_t a = 2 * c, b = a + 2;
    while (a > 0 && std::isalnum((unsigned char)body[a - 1])) --a;
    while (b < body.size() && std::isalnum((unsigned char)body[b])) ++b;
    if (a % 2 != 0 || (b - a) % 2 != 0) return true;
    for (size_t p = a; p < b; p += 2)
        if (!IsMarkOrNumber(body.substr(p, 2))) return true;
    return false;
}

struct Grid {
    std::vector<std::string> rows;  // as drawn, row number stripped later
    int cols = 0;
    std::vector<std::string> kinds;  // one char a cell
    char At(int c, int r) const {
        if (r < 0 || r >= (int)kinds.size() || c < 0 || c >= cols) return '.';
        return kinds[r][c];
    }
};

// A passable cell in a gap of a straight wall (an open arch), found so that the
// rooms on either side grow to the wall line before sharing the arch.
bool IsArch(const Grid& g, int c, int r) {
    auto solid = [&](int cc, int rr) { return Solid(g.At(cc, rr)); };
    auto open = [&](int cc, int rr) { char k = g.At(cc, rr); return k != '.' && !Blocks(k); };
    for (int axis = 0; axis < 2; ++axis) {
        int dc = axis == 0 ? 0 : 1, dr = axis == 0 ? 1 : 0;
        int a = 0, b = 0;
        while (open(c - dc * (a + 1), r - dr * (a + 1)) && a < 6) ++a;
        while (open(c + dc * (b + 1), r + dr * (b + 1)) && b < 6) ++b;
        if (a + b + 1 > 6) continue;
        int c1 = c - dc * (a + 1), r1 = r - dr * (a + 1), c2 = c + dc * (b + 1), r2 = r + dr * (b + 1);
        // The wall must run on past both ends for longer than the gap is wide.
        const int gap = a + b + 1;
        bool wall = true;
        for (int k = 0; k <= gap && wall; ++k)
            wall = solid(c1 - dc * k, r1 - dr * k) && solid(c2 + dc * k, r2 + dr * k);
        if (!wall) continue;
        if (open(c - dr, r - dc) && open(c + dr, r + dc)) return true;
    }
    return false;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    size_t p = 0;
    while ((p = text.find('`', p)) != std::string::npos) {
        size_t q = text.find('`', p + 1);
        if (q == std::string::npos) break;
        out.push_back(text.substr(p + 1, q - p - 1));
        p = q + 1;
    }
    return out;
}

}  // namespace

std::map<std::string, Json> ParsePlans(const std::string& document, const Json& walkthrough, std::string& errors) {
    std::vector<std::string> lines;
    {
        std::istringstream in(document);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // Room codes from the room tables: "| G01 | `g_foyer` | Foyer | 0 |".
    std::map<std::string, std::string> codeToId;
    static const std::regex roomRow(R"(^\| ([A-Za-z0-9 ]+?) \| `([a-z]_[a-z_]+)` \| [^|]+ \| (-?\d+) \|)");
    for (const auto& l : lines) {
        std::smatch m;
        if (std::regex_search(l, m, roomRow)) codeToId[m[1]] = m[2];
    }
    std::map<std::string, Json> plans;
    std::string heading;
    // Rows of a fenced block starting at line `at` (the fence), and the line after its end.
    auto readBlock = [&](size_t at, std::vector<std::string>& rows) {
        size_t j = at + 1;
        for (; j < lines.size() && lines[j].rfind("```", 0) != 0; ++j)
            if (IsRowLine(lines[j])) rows.push_back(lines[j]);
        return j;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '#') heading = lines[i];
        if (lines[i].rfind("```", 0) != 0) continue;
        Grid g;
        // Two forms: "```plan ID" with a "```rooms ID" block of room keys and the map's
        // storey in the walkthrough's map list; or a bare block under a heading naming the
        // storey, whose rooms are grown from the labels drawn on it.
        const bool keyed = lines[i].rfind("```plan ", 0) == 0;
        if (lines[i].rfind("```rooms ", 0) == 0) {
            std::vector<std::string> skip;
            i = readBlock(i, skip);
            continue;
        }
        const std::string mapId = keyed ? lines[i].substr(8) : std::string();
        size_t blockEnd = readBlock(i, g.rows);
        i = blockEnd;
        if (g.rows.empty()) continue;
        std::vector<std::string> roomRows;
        if (keyed) {
            for (size_t k = i + 1; k < lines.size(); ++k)
                if (lines[k] == "```rooms " + mapId) {
                    blockEnd = readBlock(k, roomRows);
                    break;
                }
            if (roomRows.empty()) errors += "map " + mapId + " has no rooms block\n";
        }
        struct {
            std::string scene, title;
            int level = 0;
            double cell = 1, floorY = 0, height = 3;
        } infoData;
        auto* info = &infoData;
        if (keyed) {
            bool found = false;
            for (const auto& m : walkthrough.value("maps", Json::object()).value("list", Json::array()))
                if (m["id"] == mapId) {
                    found = true;
                    info->scene = m["scene"];
                    info->level = m["level"];
                    info->cell = m["cell"];
                    info->floorY = m["floor"];
                    info->height = m["ceiling"].is_number() ? m["ceiling"].get<double>() - info->floorY : 9.0;
                    info->title = mapId;  // "house-ground": stable names for the storeys' objects
                }
            if (!found) {
                errors += "map " + mapId + " is not in the walkthrough's map list\n";
                continue;
            }
        } else {
            const LevelInfo* li = nullptr;
            for (const auto& l : kLevels)
                if (heading.find(l.heading) != std::string::npos) li = &l;
            if (!li) {
                errors += "map under \"" + heading + "\" belongs to no known level\n";
                continue;
            }
            info->scene = li->scene, info->title = li->title, info->level = li->level;
            info->cell = li->cell, info->floorY = li->floorY, info->height = li->height;
        }
        // The legend: prose after the block up to the next table or heading.
        std::string legend;
        for (size_t k = blockEnd + 1; k < lines.size(); ++k) {
            const auto& l = lines[k];
            if (!l.empty() && (l[0] == '|' || l[0] == '#' || l.rfind("```", 0) == 0)) break;
            legend += l + "\n";
        }
        const Json& scene = walkthrough["scenes"][info->scene];
        const std::string sceneName = info->scene;
        std::map<std::string, const Json*> roomById;
        for (const auto& r : scene["rooms"]) roomById[r["id"].get<std::string>()] = &r;
        std::set<std::string> objectNames;
        for (const auto& o : scene["objects"]) objectNames.insert(o["name"].get<std::string>());

        for (const auto& r : g.rows) g.cols = std::max(g.cols, int((r.size() - 4 + 1) / 2));
        for (const auto& r : g.rows) {
            std::string k;
            const std::string body = r.size() > 4 ? r.substr(4) : std::string();
            for (int c = 0; c < g.cols; ++c) {
                char kind = KindOf(Cell(r, c));
                // Digits inside a label ("to U02") are text, not a door.
                if (kind == 'D' && std::isdigit((unsigned char)Cell(r, c)[0]) && InWord(body, c)) kind = ' ';
                k += kind;
            }
            g.kinds.push_back(k);
        }
        const int nr = (int)g.rows.size(), nc = g.cols;
        // A garden wall drawn across the map closes it from edge to edge.
        for (auto& k : g.kinds) {
            size_t a = k.find('%'), b = k.rfind('%');
            if (a == std::string::npos || std::count(k.begin(), k.end(), '%') < nc / 2) continue;
            for (size_t c = 0; c < a; ++c) k[c] = '%';
            for (size_t c = b + 1; c < k.size(); ++c) k[c] = '%';
        }
        // An opening only in a wall line is a doorway; one drawn on open floor is a
        // hatch (a trapdoor, a cover) and the cell stays floor. A puzzle mark drawn
        // in a wall line hangs on that wall.
        std::vector<std::string> hatch(nr, std::string(nc, ' '));
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < nr; ++r)
                for (int c = 0; c < nc; ++c) {
                    const std::string t = Cell(g.rows[r], c);
                    auto solid = [&](int cc, int rr) { return Solid(g.At(cc, rr)); };
                    bool line = (solid(c - 1, r) && solid(c + 1, r)) || (solid(c, r - 1) && solid(c, r + 1));
                    if (pass == 1 && g.kinds[r][c] == 'D' && !line) {
                        g.kinds[r][c] = ' ';
                        hatch[r][c] = 'h';
                    } else if (pass == 0 && g.kinds[r][c] == ' ' && (t[0] == 'p' || t[0] == 'P') &&
                               IsMarkerToken(t) && line) {
                        g.kinds[r][c] = '#';
                    }
                }
        // Outdoors, what lies behind the house front is the house itself.
        if (sceneName == "OUTDOOR")
            for (int r = 0; r < nr; ++r) {
                const std::string& k = g.kinds[r];
                bool front = false;
                for (int c = 0; c < nc; ++c) front |= Cell(g.rows[r], c) == "DF";
                if (!front) continue;
                size_t a = k.find('#'), b = k.rfind('#');
                for (int rr = 0; rr < r; ++rr)
                    for (size_t c = a; c <= b; ++c) g.kinds[rr][c] = '#';
            }

        // Room labels.
        std::vector<std::string> roomIds;
        std::vector<std::pair<int, int>> seeds;  // cell of each label
        auto addLabel = [&](const std::string& id, int c, int r) {
            if (std::find(roomIds.begin(), roomIds.end(), id) != roomIds.end()) return;
            roomIds.push_back(id);
            seeds.push_back({c, r});
        };
        static const std::regex codeRe(R"((^|[^A-Za-z0-9])([A-Z])(\d{1,2})(?![0-9]))");
        static const std::regex outdoorRe(R"(o_[a-z]+)");
        static const std::regex wordRe(R"([a-z]+)");
        for (int r = 0; r < nr && !keyed; ++r) {
            const std::string& line = g.rows[r];
            const std::string body = line.substr(std::min<size_t>(4, line.size()));
            for (auto it = std::sregex_iterator(body.begin(), body.end(), codeRe); it != std::sregex_iterator(); ++it) {
                const auto& m = *it;
                int num = std::stoi(m[3]);
                char code[8];
                std::snprintf(code, sizeof code, "%s%02d", m[2].str().c_str(), num);
                auto f = codeToId.find(code);
                if (f == codeToId.end() || !roomById.count(f->second)) continue;
                if ((*roomById[f->second])["level"].get<int>() != info->level) continue;
                addLabel(f->second, int(m.position(2)) / 2, r);
            }
            for (auto it = std::sregex_iterator(body.begin(), body.end(), outdoorRe); it != std::sregex_iterator(); ++it)
                if (roomById.count(it->str())) addLabel(it->str(), int(it->position()) / 2, r);
            // Rooms whose code carries a word ("D06 cell") are labelled by that word.
            for (auto it = std::sregex_iterator(body.begin(), body.end(), wordRe); it != std::sregex_iterator(); ++it)
                for (const auto& [code, id] : codeToId)
                    if (code.size() > 4 && code.substr(code.rfind(' ') + 1) == it->str() && roomById.count(id) &&
                        (*roomById[id])["level"].get<int>() == info->level)
                        addLabel(id, int(it->position()) / 2, r);
        }

        std::vector<std::vector<int>> room(nr, std::vector<int>(nc, -1));
        if (keyed) {
            // The rooms block names the room of every cell by its key.
            std::map<std::string, std::string> keyToId;
            for (const auto& r : scene["rooms"])
                if (r.value("map", std::string()) == mapId) keyToId[r["key"]] = r["id"];
            for (int r = 0; r < nr && r < (int)roomRows.size(); ++r)
                for (int c = 0; c < nc; ++c) {
                    auto f = keyToId.find(Cell(roomRows[r], c));
                    if (f == keyToId.end()) continue;
                    auto at = std::find(roomIds.begin(), roomIds.end(), f->second);
                    if (at == roomIds.end()) {
                        roomIds.push_back(f->second);
                        seeds.push_back({c, r});
                        at = roomIds.end() - 1;
                    }
                    room[r][c] = int(at - roomIds.begin());
                }
            // A hatch (trapdoor, cover) belongs to the room around it.
            const int dc4[4] = {1, -1, 0, 0}, dr4[4] = {0, 0, 1, -1};
            for (int r = 0; r < nr; ++r)
                for (int c = 0; c < nc; ++c)
                    if (hatch[r][c] == 'h' && room[r][c] < 0)
                        for (int d = 0; d < 4 && room[r][c] < 0; ++d) {
                            int cc = c + dc4[d], rr = r + dr4[d];
                            if (rr >= 0 && rr < nr && cc >= 0 && cc < nc) room[r][c] = room[rr][cc];
                        }
        }
        // Rooms grow from their labels: first up to walls and arches, then into the arches.
        std::deque<std::pair<int, int>> q;
        for (size_t s = 0; s < seeds.size() && !keyed; ++s) {
            room[seeds[s].second][seeds[s].first] = int(s);
            q.push_back(seeds[s]);
        }
        const int dcs[4] = {1, -1, 0, 0}, drs[4] = {0, 0, 1, -1};
        for (int phase = 0; phase < 2 && !keyed; ++phase) {
            if (phase == 1) {
                q.clear();
                for (int r = 0; r < nr; ++r)
                    for (int c = 0; c < nc; ++c)
                        if (room[r][c] >= 0) q.push_back({c, r});
            }
            while (!q.empty()) {
                auto [c, r] = q.front();
                q.pop_front();
                for (int d = 0; d < 4; ++d) {
                    int cc = c + dcs[d], rr = r + drs[d];
                    char k = g.At(cc, rr);
                    if (k == '.' || Blocks(k) || room[rr][cc] >= 0) continue;
                    if (phase == 0 && IsArch(g, cc, rr)) continue;
                    room[rr][cc] = room[r][c];
                    q.push_back({cc, rr});
                }
            }
        }

        auto cellJ = [](int c, int r) { return Json::array({c, r}); };
        auto roomAt = [&](int c, int r) -> std::string {
            if (r < 0 || r >= nr || c < 0 || c >= nc || room[r][c] < 0) return "";
            return roomIds[room[r][c]];
        };

        // Marks on the cells; the legend names the object a mark stands for.
        std::map<std::string, std::string> markObject;
        {
            // "`p1` bathroom mirror `glass_break_wc`", and ranges: "`m1`…`m5` the mirrors `mirror_1`…`mirror_5`".
            std::vector<std::string> tk = Tokens(legend);
            auto trailing = [](const std::string& x) {
                size_t p = x.find_last_not_of("0123456789");
                return p + 1 < x.size() ? std::stoi(x.substr(p + 1)) : -1;
            };
            std::string mark;
            for (size_t n = 0; n < tk.size(); ++n) {
                const std::string& t = tk[n];
                if (n + 3 < tk.size() && t.size() <= 2 && tk[n + 1].size() <= 2 && objectNames.count(tk[n + 2]) &&
                    objectNames.count(tk[n + 3]) && legend.find("`" + t + "`…`" + tk[n + 1] + "`") != std::string::npos) {
                    std::string stem = tk[n + 2].substr(0, tk[n + 2].find_last_not_of("0123456789") + 1);
                    std::string mstem = t.substr(0, 1);
                    for (int v = trailing(t); v >= 0 && v <= trailing(tk[n + 1]); ++v)
                        markObject[mstem + std::to_string(v)] = stem + std::to_string(v);
                    n += 3;
                    mark.clear();
                    continue;
                }
                if (t.size() <= 2) mark = t;
                else if (!mark.empty() && objectNames.count(t) && !markObject.count(mark)) markObject[mark] = t;
            }
        }
        Json markers = Json::array();
        for (int r = 0; r < nr; ++r) {
            const std::string body = g.rows[r].substr(std::min<size_t>(4, g.rows[r].size()));
            for (int c = 0; c < nc; ++c) {
                std::string t = Cell(g.rows[r], c);
                if (!IsMarkerToken(t)) continue;
                // A mark must stand alone or among marks, never inside a word of a label.
                if (InWord(body, c)) continue;
                Json m = {{"mark", t}, {"cell", cellJ(c, r)}, {"room", roomAt(c, r)}};
                if (markObject.count(t)) m["object"] = markObject[t];
                markers.push_back(m);
            }
        }

        Json doors = Json::array(), windows = Json::array(), ladders = Json::array(), low = Json::array();
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) {
                char k = g.kinds[r][c];
                std::string t = Cell(g.rows[r], c);
                if (hatch[r][c] == 'h') {
                    Json d = {{"mark", t}, {"cell", cellJ(c, r)}, {"hatch", true}, {"between", Json::array({roomAt(c, r)})}};
                    if (std::isdigit((unsigned char)t[0])) d["number"] = std::stoi(t);
                    doors.push_back(d);
                } else if (k == 'D') {
                    Json d = {{"mark", t}, {"cell", cellJ(c, r)}};
                    if (std::isdigit((unsigned char)t[0])) d["number"] = std::stoi(t);
                    // The opening runs across the wall: between the rooms on its two open sides.
                    std::string n = roomAt(c, r - 1), s = roomAt(c, r + 1), w = roomAt(c - 1, r), e = roomAt(c + 1, r);
                    bool ns = (!n.empty() || !s.empty()) && (Solid(g.At(c - 1, r)) || Solid(g.At(c + 1, r)));
                    if (ns) d["axis"] = "z", d["between"] = Json::array({n, s});
                    else d["axis"] = "x", d["between"] = Json::array({w, e});
                    doors.push_back(d);
                } else if (k == '=') {
                    Json w = {{"cell", cellJ(c, r)}};
                    const char* faces[4] = {"e", "w", "s", "n"};
                    std::string facing = "up", in;
                    for (int d = 0; d < 4; ++d) {
                        std::string here = roomAt(c + dcs[d], r + drs[d]);
                        std::string there = roomAt(c - dcs[d], r - drs[d]);
                        if (!here.empty() && there.empty() && !Blocks(g.At(c + dcs[d], r + drs[d]))) {
                            // The room is on side d: the window looks the other way.
                            facing = faces[d ^ 1];
                            in = here;
                            break;
                        }
                    }
                    if (facing == "up") {
                        for (int d = 0; d < 4 && in.empty(); ++d) in = roomAt(c + dcs[d], r + drs[d]);
                    }
                    w["facing"] = facing;
                    w["room"] = in;
                    windows.push_back(w);
                } else if (k == 'H') {
                    ladders.push_back({{"cell", cellJ(c, r)}, {"room", roomAt(c, r)}});
                } else if (k == '_') {
                    low.push_back({{"cell", cellJ(c, r)}, {"room", roomAt(c, r)}});
                }
            }
        // Stairs: each run of ^^ or vv cells is one flight.
        Json stairs = Json::array();
        std::vector<std::vector<bool>> seen(nr, std::vector<bool>(nc, false));
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) {
                char k = g.kinds[r][c];
                if ((k != '^' && k != 'v') || seen[r][c]) continue;
                Json cells = Json::array();
                std::deque<std::pair<int, int>> sq{{c, r}};
                seen[r][c] = true;
                while (!sq.empty()) {
                    auto [cc, rr] = sq.front();
                    sq.pop_front();
                    cells.push_back(cellJ(cc, rr));
                    for (int d = 0; d < 4; ++d) {
                        int c2 = cc + dcs[d], r2 = rr + drs[d];
                        if (g.At(c2, r2) == k && !seen[r2][c2]) seen[r2][c2] = true, sq.push_back({c2, r2});
                    }
                }
                stairs.push_back({{"dir", k == '^' ? "up" : "down"}, {"cells", cells}, {"room", roomAt(c, r)}});
            }

        Json rooms = Json::array();
        static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        for (size_t s = 0; s < roomIds.size(); ++s) {
            int c0 = nc, r0 = nr, c1 = -1, r1 = -1, n = 0;
            double sc = 0, sr = 0;
            for (int r = 0; r < nr; ++r)
                for (int c = 0; c < nc; ++c)
                    if (room[r][c] == int(s)) {
                        c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
                        sc += c, sr += r, ++n;
                    }
            // The centre: the room's cell nearest its centre of mass that has floor.
            int bc = seeds[s].first, br = seeds[s].second;
            double best = 1e18;
            for (int r = 0; r < nr; ++r)
                for (int c = 0; c < nc; ++c) {
                    if (room[r][c] != int(s) || g.kinds[r][c] != ' ') continue;
                    double d = (c - sc / n) * (c - sc / n) + (r - sr / n) * (r - sr / n);
                    if (d < best) best = d, bc = c, br = r;
                }
            rooms.push_back({{"id", roomIds[s]},
                             {"key", std::string(1, letters[s % letters.size()])},
                             {"cells", n},
                             {"bounds", Json::array({c0, r0, c1, r1})},
                             {"centre", cellJ(bc, br)}});
        }
        Json roomMap = Json::array(), map = Json::array();
        for (int r = 0; r < nr; ++r) {
            std::string s;
            for (int c = 0; c < nc; ++c) {
                char k = g.kinds[r][c];
                if (room[r][c] >= 0) s += letters[room[r][c] % letters.size()];
                else s += Blocks(k) ? k : '.';
            }
            roomMap.push_back(s);
            map.push_back(g.rows[r].size() > 4 ? g.rows[r].substr(4) : std::string());
        }
        // Every room of this level the walkthrough knows must be on the map.
        for (const auto& r : scene["rooms"])
            if (r["level"].get<int>() == info->level &&
                std::find(roomIds.begin(), roomIds.end(), r["id"].get<std::string>()) == roomIds.end())
                errors += std::string(info->scene) + ": room " + r["id"].get<std::string>() + " has no label on the " +
                          info->title + " map\n";

        Json& plan = plans[info->scene];
        if (plan.is_null()) {
            plan = {{"scene", info->scene},
                    {"source", "docs/level-design.md"},
                    {"cell", info->cell},
                    {"levels", Json::array()}};
        }
        plan["levels"].push_back({{"level", info->level},
                                  {"title", info->title},
                                  {"floorY", info->floorY},
                                  {"height", info->height},
                                  {"cols", nc},
                                  {"rows", nr},
                                  {"map", map},
                                  {"kinds", [&] {
                                       Json k = Json::array();
                                       for (auto& s : g.kinds) k.push_back(s);
                                       return k;
                                   }()},
                                  {"roomMap", roomMap},
                                  {"rooms", rooms},
                                  {"doors", doors},
                                  {"windows", windows},
                                  {"stairs", stairs},
                                  {"ladders", ladders},
                                  {"low", low},
                                  {"markers", markers}});
    }
    return plans;
}

}  // namespace scenebuild
