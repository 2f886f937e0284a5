"""Joins runs of a contour's quadratic segments into cubic ones, for make_vector_data.py: a
TrueType outline is drawn with quadratic segments, which the print outputs write as one cubic
each, while a single cubic follows several of them closely.

A run is a sequence of quadratic segments whose joins are smooth (the control points before and
after a join on one line with it, within SMOOTH_DEGREES, as the font has them); a corner, a
line, the contour's start and its end break runs. Within a run the segments are taken from the
first on, as many at a time as one cubic follows within the tolerance: the cubic keeps the
run's end points and end tangents, the lengths of its two handles are fitted by least squares
to points along the quadratic segments (their parameters found again on the cubic a few times),
and its distance from them is measured both ways by dense sampling, with every point rounded to
whole units as written. A segment that joins no other stays as it is.

Everything is plain floating-point arithmetic in a fixed order, so the same input gives the same
points on every run.
"""

import math

MOVE, LINE, QUAD, CLOSE, CUBIC = 0, 1, 2, 3, 4

# Joins bent by less than this are smooth: the font's implied on-curve points lie exactly
# between their control points, and designers align the explicit ones within a fraction of a
# degree; the corners of the outlines bend by far more.
SMOOTH_DEGREES = 1.0
SMOOTH_SINE = math.sin(math.radians(SMOOTH_DEGREES))
# The least squares' rounds: each finds the samples' parameters on the cubic again.
FIT_ROUNDS = 4
FIT_SAMPLES = 8  # a quadratic segment's samples for the least squares
STEP_UNITS = 2.0  # the distance check samples a curve at most this far apart, in units
# The share of the tolerance that a fit may use: the check of what is written samples more
# densely and finds a little more.
FIT_SHARE = 0.9


def Round(p):
    return (round(p[0]), round(p[1]))


def Quad(p0, c, p1, t):
    s = 1 - t
    return (s * s * p0[0] + 2 * s * t * c[0] + t * t * p1[0],
            s * s * p0[1] + 2 * s * t * c[1] + t * t * p1[1])


def Cubic(p, t):
    s = 1 - t
    a, b, c, d = s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t
    return (a * p[0][0] + b * p[1][0] + c * p[2][0] + d * p[3][0],
            a * p[0][1] + b * p[1][1] + c * p[2][1] + d * p[3][1])


def CubicTurns(p, t):
    """The first and second derivatives of the cubic p at t."""
    s = 1 - t
    d1 = [3 * (s * s * (p[1][k] - p[0][k]) + 2 * s * t * (p[2][k] - p[1][k]) +
               t * t * (p[3][k] - p[2][k])) for k in (0, 1)]
    d2 = [6 * (s * (p[2][k] - 2 * p[1][k] + p[0][k]) + t * (p[3][k] - 2 * p[2][k] + p[1][k]))
          for k in (0, 1)]
    return d1, d2


def Length(v):
    return math.hypot(v[0], v[1])


def Sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def Unit(v):
    n = Length(v)
    return (v[0] / n, v[1] / n) if n > 1e-9 else None


def Smooth(before, at, after):
    """Whether the join at `at` between control points before and after is smooth."""
    u, v = Unit(Sub(at, before)), Unit(Sub(after, at))
    if u is None or v is None:
        return False
    return u[0] * v[0] + u[1] * v[1] > 0 and abs(u[0] * v[1] - u[1] * v[0]) <= SMOOTH_SINE


def Steps(polygon_length, step):
    return max(8, min(1024, math.ceil(polygon_length / step)))


def QuadPoints(quads, step):
    """Points along quadratic segments (p0, c, p1) at most about step apart, in order, ends
    included."""
    points = [quads[0][0]]
    for p0, c, p1 in quads:
        n = Steps(Length(Sub(c, p0)) + Length(Sub(p1, c)), step)
        points += [Quad(p0, c, p1, i / n) for i in range(1, n + 1)]
    return points


def CubicPoints(p, step):
    n = Steps(sum(Length(Sub(p[k + 1], p[k])) for k in range(3)), step)
    return [Cubic(p, i / n) for i in range(n + 1)]


def SegmentDistance(q, a, b):
    d = Sub(b, a)
    n = d[0] * d[0] + d[1] * d[1]
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((q[0] - a[0]) * d[0] + (q[1] - a[1]) * d[1]) / n))
    return Length(Sub(q, (a[0] + t * d[0], a[1] + t * d[1])))


def FarthestFrom(points, line):
    """The largest distance of the points from the polyline line, both running the same way from
    the same start: each point's nearest corner of line is looked for from the one before's on,
    so that a point is never measured against a far part of the curve. A point's distance is never
    less than its true distance from the polyline."""
    at, worst = 0, 0.0
    last = len(line) - 1
    for q in points:
        # Walked from the corner before's towards the point while that comes nearer.
        near = (line[at][0] - q[0]) ** 2 + (line[at][1] - q[1]) ** 2
        for way in (1, -1):
            while 0 <= at + way <= last:
                n = (line[at + way][0] - q[0]) ** 2 + (line[at + way][1] - q[1]) ** 2
                if n > near:
                    break
                at, near = at + way, n
        d = min(SegmentDistance(q, line[max(0, at - 1)], line[at]),
                SegmentDistance(q, line[at], line[min(last, at + 1)]))
        worst = max(worst, d)
    return worst


def Deviation(quads, cubic, step=STEP_UNITS):
    """How far apart the quadratic segments and the cubic lie at most, both measured by dense
    sampling."""
    a, b = QuadPoints(quads, step), CubicPoints(cubic, step)
    return max(FarthestFrom(a, b), FarthestFrom(b, a))


def FitCubic(quads, tolerance):
    """The cubic (its four points, rounded) that follows the exact quadratic segments within the
    tolerance once both are rounded, or None."""
    p0, p3 = quads[0][0], quads[-1][2]
    t0, t1 = Unit(Sub(quads[0][1], p0)), Unit(Sub(quads[-1][1], p3))
    if t0 is None or t1 is None:
        return None
    samples = [p0]
    for q0, c, q1 in quads:
        samples += [Quad(q0, c, q1, i / FIT_SAMPLES) for i in range(1, FIT_SAMPLES + 1)]
    # Starting parameters by the length along the samples.
    lengths = [0.0]
    for k in range(1, len(samples)):
        lengths.append(lengths[-1] + Length(Sub(samples[k], samples[k - 1])))
    if lengths[-1] <= 0:
        return None
    ts = [s / lengths[-1] for s in lengths]
    a = b = 0.0
    for _ in range(FIT_ROUNDS):
        # Least squares for the handle lengths a and b: the cubic p0, p0 + a t0, p3 + b t1, p3.
        m11 = m12 = m22 = r1 = r2 = 0.0
        for t, s in zip(ts, samples):
            u = 1 - t
            b0, b1, b2, b3 = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            rest = (s[0] - (b0 + b1) * p0[0] - (b2 + b3) * p3[0],
                    s[1] - (b0 + b1) * p0[1] - (b2 + b3) * p3[1])
            m11 += b1 * b1
            m12 += b1 * b2 * (t0[0] * t1[0] + t0[1] * t1[1])
            m22 += b2 * b2
            r1 += b1 * (rest[0] * t0[0] + rest[1] * t0[1])
            r2 += b2 * (rest[0] * t1[0] + rest[1] * t1[1])
        det = m11 * m22 - m12 * m12
        if abs(det) < 1e-12:
            return None
        a, b = (r1 * m22 - r2 * m12) / det, (m11 * r2 - m12 * r1) / det
        if a <= 0 or b <= 0:
            return None
        cubic = (p0, (p0[0] + a * t0[0], p0[1] + a * t0[1]), (p3[0] + b * t1[0], p3[1] + b * t1[1]),
                 p3)
        # Each sample's parameter moved to its nearest point on the cubic (a Newton step).
        for k in range(1, len(ts) - 1):
            t, s = ts[k], samples[k]
            q = Cubic(cubic, t)
            d1, d2 = CubicTurns(cubic, t)
            e = Sub(q, s)
            f = e[0] * d1[0] + e[1] * d1[1]
            g = d1[0] * d1[0] + d1[1] * d1[1] + e[0] * d2[0] + e[1] * d2[1]
            if g > 0:
                ts[k] = max(0.0, min(1.0, t - f / g))
    # Cheaply refused first: a sample farther than the tolerance from its place on the cubic.
    if max(Length(Sub(Cubic(cubic, t), s)) for t, s in zip(ts, samples)) > tolerance:
        return None
    written = tuple(Round(p) for p in cubic)
    rounded = [tuple(Round(p) for p in q) for q in quads]
    if Deviation(rounded, written) > FIT_SHARE * tolerance:
        return None
    return written


def JoinRun(quads, tolerance, joined):
    """A run's operations: as many segments at a time as one cubic follows, from the first on.
    Each cubic made is added to joined with the rounded segments it replaces."""
    ops = []
    i = 0
    while i < len(quads):
        best = None
        for j in range(i + 2, len(quads) + 1):
            cubic = FitCubic(quads[i:j], tolerance)
            if cubic is None:
                break
            best = j, cubic
        if best is None:
            ops.append((QUAD, [Round(quads[i][1]), Round(quads[i][2])]))
            i += 1
            continue
        j, cubic = best
        ops.append((CUBIC, list(cubic[1:])))
        joined.append(([tuple(Round(p) for p in q) for q in quads[i:j]], cubic))
        i = j
    return ops


def JoinQuads(ops, tolerance, joined):
    """A layer's operations (exact points) with its runs of smooth quadratic segments joined
    into cubics where that fits, every point rounded to whole units."""
    out = []
    run = []
    at = None

    def EndRun():
        out.extend(JoinRun(run, tolerance, joined))
        run.clear()

    for op, pts in ops:
        if op == QUAD:
            if run and not Smooth(run[-1][1], at, pts[0]):
                EndRun()
            run.append((at, pts[0], pts[1]))
            at = pts[1]
            continue
        EndRun()
        out.append((op, [Round(p) for p in pts]))
        if pts:
            at = pts[-1]
    EndRun()
    return out


def CheckJoined(joined, tolerance):
    """Measures every cubic made again against the segments it replaced, sampled twice as
    densely as the fit did; the largest deviation, or None where one exceeds the tolerance."""
    worst = 0.0
    for quads, cubic in joined:
        d = Deviation(quads, cubic, STEP_UNITS / 2)
        if d > tolerance:
            return None
        worst = max(worst, d)
    return worst
