#pragma once
#include <vector>

// Least-squares fits of the map chart's profile and regression lines.
namespace CurveFit {

struct TLine {
    double Intercept = 0;
    double Slope = 0;
};

// The least-squares line through the points; false when every x is the same
// (or there is no point).
bool FitLine(const std::vector<double>& X, const std::vector<double>& Y, TLine& Line);

// Solves Matrix × Solution = RightHandSide (Size × Size, row by row) by
// Gaussian elimination, each pivot the largest among the rows not yet
// eliminated. False when the system is singular or a result is not finite.
bool SolveLinearSystem(std::vector<double> Matrix, std::vector<double> RightHandSide, int Size,
    std::vector<double>& Solution);

// Coefficients c0 .. cd of the least-squares polynomial y = Σ cj x^j. The
// degree is lowered to the number of distinct x values less one, so that
// the normal equations stay solvable. Empty when no fit exists.
std::vector<double> FitPolynomial(const std::vector<double>& X, const std::vector<double>& Y, int Degree);

// The polynomial's value at x.
double Evaluate(const std::vector<double>& Coefficients, double X);

} // namespace CurveFit
