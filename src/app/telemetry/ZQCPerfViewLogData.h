#pragma once

// The page performance record of a screen's last load: the network and
// parse times in seconds and the sizes in bytes.
class ZQCPerfViewLogData {
public:
    bool isHttp = false;
    double queneTime = 0;
    double netConTime = 0;
    double netRWTime = 0;
    double dataDeCompressTime = 0;
    double dataParseTime = 0;
    double socketSize = 0;
    double httpSize = 0;
};
