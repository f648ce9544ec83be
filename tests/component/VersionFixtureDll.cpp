// The code of the version-resource fixtures: they are read as files, never run.
int VersionFixtureMarker() { return 0; }
