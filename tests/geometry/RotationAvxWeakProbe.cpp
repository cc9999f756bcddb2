// A known fault for the weak-symbol check to find: compiled with -mavx2, the
// inline function below becomes a weak symbol with AVX instructions, which
// the linker could keep for callers on any processor. Never linked.
#include <cmath>

inline double Scaled(double v, double by)
{
    return std::fma(v, by, v);
}

double ProbeScaled(double v)
{
    return Scaled(v, 3.0) + Scaled(v, v);
}
