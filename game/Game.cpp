namespace Assets::Scripts { int GameVersion() { return 1; } }
