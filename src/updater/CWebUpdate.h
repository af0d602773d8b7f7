#pragma once

#include "CUpdateRoad.h"

class CWebDownloader;

// The web road of the update tool: fetches the update index from the web source, lists it,
// downloads, verifies and installs what is missing or older, runs the book scripts and
// remembers the web source.
class CWebUpdate : public CUpdateRoad
{
    Q_OBJECT
public:
    explicit CWebUpdate(const CUpdateSettings &settings, QObject *parent = nullptr);
    void run() override;

private:
    static Prompt promptKindOf(const CWebDownloader &downloader);
};
