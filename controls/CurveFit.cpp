/*
 * Fits lines and polynomials to points by least squares and evaluates the result. FitLine() uses
 * the closed formula, while FitPolynomial() sums powers of x into normal equations and hands them
 * to SolveLinearSystem(). The coefficients come back lowest power first, the order Evaluate()
 * expects.
 */
#include "controls/CurveFit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace CurveFit {

bool FitLine(const std::vector<double>& X, const std::vector<double>& Y, TLine& Line)
{
    const double n = static_cast<double>(X.size());
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        sx += X[i];
        sxx += X[i] * X[i];
        sy += Y[i];
        sxy += X[i] * Y[i];
    }
    // For the points (0, 1) and (2, 5) the sums are sx 2, sxx 4, sy 6 and sxy 10, so den is 4, the
    // intercept 1 and the slope 2.
    const double den = n * sxx - sx * sx;
    if (X.empty() || den == 0)
        return false;
    Line.Intercept = (sxx * sy - sx * sxy) / den;
    Line.Slope = (n * sxy - sx * sy) / den;
    return std::isfinite(Line.Intercept) && std::isfinite(Line.Slope);
}

// Matrix and right-hand side are taken by value because the elimination overwrites them.
bool SolveLinearSystem(std::vector<double> Matrix, std::vector<double> RightHandSide, int Size,
    std::vector<double>& Solution)
{
    const auto at = [&Matrix, Size](int Row, int Column) -> double& { return Matrix[Row * Size + Column]; };
    double largest = 0;
    for (double value : Matrix)
        largest = std::max(largest, std::abs(value));
    // A pivot this small against the matrix is a rounding remainder of zero.
    const double tolerance = largest * 1e-12;
    for (int i = 0; i < Size; ++i) {
        int pivot = i;
        for (int r = i + 1; r < Size; ++r)
            if (std::abs(at(r, i)) > std::abs(at(pivot, i)))
                pivot = r;
        // Written as a negated comparison so that a pivot that is not a number is rejected too.
        if (!(std::abs(at(pivot, i)) > tolerance))
            return false;
        if (pivot != i) {
            for (int c = 0; c < Size; ++c)
                std::swap(at(i, c), at(pivot, c));
            // The right-hand side must swap along with its row, or the equations would get each
            // other's results.
            std::swap(RightHandSide[i], RightHandSide[pivot]);
        }
        for (int r = i + 1; r < Size; ++r) {
            const double factor = at(r, i) / at(i, i);
            // Columns left of i are already zero in this row, so the subtraction can start at i.
            for (int c = i; c < Size; ++c)
                at(r, c) -= factor * at(i, c);
            RightHandSide[r] -= factor * RightHandSide[i];
        }
    }
    Solution.assign(Size, 0);
    // Back substitution runs from the last row up, since each row needs the solutions of the
    // columns to its right.
    for (int i = Size - 1; i >= 0; --i) {
        double sum = RightHandSide[i];
        for (int c = i + 1; c < Size; ++c)
            sum -= at(i, c) * Solution[c];
        Solution[i] = sum / at(i, i);
        if (!std::isfinite(Solution[i]))
            return false;
    }
    return true;
}

std::vector<double> FitPolynomial(const std::vector<double>& X, const std::vector<double>& Y, int Degree)
{
    const std::set<double> distinct(X.begin(), X.end());
    // Three distinct x values allow at most degree 2, however many points there are. Without
    // points the degree becomes -1 and the result is empty.
    const int degree = std::min(Degree, static_cast<int>(distinct.size()) - 1);
    if (degree < 0 || X.size() != Y.size())
        return {};
    const int size = degree + 1;
    std::vector<double> matrix(size * size, 0), rightHandSide(size, 0);
    for (std::size_t k = 0; k < X.size(); ++k) {
        double power = 1;
        // Entry (i, j) of the matrix sums x^(i+j), so the powers up to twice the degree are
        // needed: five of them, x^0 to x^4, for degree 2.
        std::vector<double> powers(2 * size - 1);
        for (double& p : powers) {
            p = power;
            power *= X[k];
        }
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j)
                matrix[i * size + j] += powers[i + j];
            rightHandSide[i] += powers[i] * Y[k];
        }
    }
    std::vector<double> coefficients;
    if (!SolveLinearSystem(std::move(matrix), std::move(rightHandSide), size, coefficients))
        return {};
    return coefficients;
}

double Evaluate(const std::vector<double>& Coefficients, double X)
{
    double value = 0;
    // Horner's scheme from the highest coefficient down: for 1, 2, 3 at x = 2 the value goes 3, 8,
    // 17. An empty list gives 0.
    for (auto c = Coefficients.rbegin(); c != Coefficients.rend(); ++c)
        value = value * X + *c;
    return value;
}

} // namespace CurveFit
