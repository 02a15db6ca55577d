#pragma once
// Runs Step after Body also when Body throws; the exception then goes on.
// For the state an event step must leave behind whatever its handlers do.
template <class TBody, class TStep>
void ThenAlways(TBody Body, TStep Step)
{
    try {
        Body();
    } catch (...) {
        Step();
        throw;
    }
    Step();
}
