#!/usr/bin/env python3
"""Writes content/config/DataForHint.json from the level design's hint table
(content/design/walkthrough.json). The texts live in content/i18n/terms.csv under
the keys the table names; this script only lays out the entries."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..")
design = json.load(open(os.path.join(ROOT, "content/design/walkthrough.json")))
entries = []
for h in design["hints"]:
    entries.append({
        "id": h["id"],
        "scene": h["scene"],
        "name": h["name"]["key"],
        "isItem": h["isItem"],
        "itemIcon": "ui/hint_item" if h["isItem"] else "ui/hint_puzzle",
        "descriptionItem": h["title"]["key"],
        "hintContentItem": h["text"]["key"],
        "listItemForShowHint": h["related"],
        "listItemCanInteract": h["required"],
    })
with open(os.path.join(ROOT, "content/config/DataForHint.json"), "w") as f:
    json.dump({"type": "DataForHint", "hintItems": entries}, f, indent=1, ensure_ascii=False)
    f.write("\n")
