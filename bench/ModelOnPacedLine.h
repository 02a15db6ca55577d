#pragma once
// The controller model on the simulated controller over the paced
// pseudo-terminal of this process (19200 baud, 11 bits a byte).
#include "bench/ModelOnPort.h"
#include "tests/support/SimPtyLine.h"

// Holds the line, so that it is made before the model's port names it and
// ends after the port has let it go.
struct PacedLineHolder {
    SimPtyLine Line;
};

class ModelOnPacedLine : public PacedLineHolder, public ModelOnPort {
public:
    ModelOnPacedLine() : ModelOnPort(Line.SlavePath()) {}
};
