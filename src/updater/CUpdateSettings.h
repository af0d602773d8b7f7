#pragma once

#include "CDbParams.h"

#include <QString>

// Everything one update run needs to know, taken from the dialog and the configuration file
// when 开始升级 is pressed. Tests fill it with temporary folders, free ports and no pacing.
struct CUpdateSettings
{
    QString programFolder;  // where installed files live, with a trailing '/'
    QString runningProgram; // full path of the running update tool (its own entry replaces itself)
    QString configPath;     // qvConfig.vor, where [Update] ADD is written back
    QString webBase;        // web source as typed in the dialog
    QString serverIp;       // the application server, dotted
    quint16 controlPort = 5050;
    quint16 dataPort = 5060;
    CDbParams registerParams; // the register database (host, log-in from [Server])
    bool pacing = true;       // the pauses between steps; off in tests and benchmarks
    int indexTicks = 3;       // LAN: ticks of the index wait before it gives up
    int tickMs = 1000;        // LAN: period of the index and queue timers
    int connectTimeoutMs = 5000;
    int stallTimeoutMs = 30000;   // a transfer that moves nothing for this long has failed
    bool startReplacement = true; // self-replacement starts the new copy (tests may turn it off)
};
