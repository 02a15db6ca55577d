#pragma once
#include <QString>

// The program's documents folder and language.
struct TUstawieniaSystemowe {
    QString Folder;
    int Language = 3;
};
