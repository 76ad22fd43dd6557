// No include guard, on purpose.
//
// The vector form of BlendPixel, written once over a set of lane operations
// (K): SSE2 with four pixels a group, AVX2 with eight, AVX-512 with sixteen. Included only by the
// files that instantiate it for their instruction set, after any standard
// header, so nothing of the standard library is compiled for a processor
// that may lack the instructions. Each of them names the namespace it is
// defined in (BLEND_KERNEL_NAMESPACE): where both files are compiled as one,
// each still gets a copy built for its own instruction set.
//
// Each pixel is taken apart into two registers of 16-bit lanes, blue and red
// (the 0x00FF00FF bytes) and green and alpha (the bytes above them), so
// both lanes of a pixel share its alpha values. With t = Ba(255 - a) =
// 255u + v (v < 255):
//   Fc a + Bc t / 255 = Fc a + Bc u + Bc v / 255 = n,
// every product and the sum below 65536, and n <= 255 outA + 254. The last
// term is the high half of Bc w, w = 257 v + 1 (= 257 t + u + 1 modulo
// 65536, no v needed): w exceeds 65536 v / 255 by 1 - v / 255, so Bc w
// exceeds 65536 Bc v / 255 by less than 255, while a fraction of Bc v / 255
// is at least 1/255 = 257/65535 below the next integer. The
// quotient by outA = a + u is taken in single-precision floats, as
// BlendQuotient in Blend.h has it: n times r = (1 + 2^-20) / outA,
// truncated (each lane set decides how n reaches a float; the product is
// rounded once either way). Each of the two roundings (r, the product) is within 2^-24 of
// its value, so q = n r lies within 2^-20 + 2^-23 of n / outA relatively,
// and never below it: an exact quotient stays at its integer, and, as
// n / outA < 510, any other lies less than 0.0011 above its own value,
// while the next integer is at least 1/255 away. The tests check every
// (n, outA) pair.
//
// The formula itself gives what BlendPixel gives for a = 255 (the source,
// opaque) and for a = 0 over a destination alpha above 0 (the destination);
// only a = 0 over a clear destination, or over one without alpha, needs the
// destination put back.

namespace BLEND_KERNEL_NAMESPACE {

// x / 255 rounded down, exact for every 16-bit x: x 32897 / 2^23.
template <class K> inline typename K::V Div255(typename K::V x) {
    return K::Srli16(K::Mulhi16u(x, K::Set16(0x8081)), 7);
}

// One group of K::Pixels pixels: Dst = BlendPixel(Dst, Src, a, dstHasAlpha)
// with a as BlendLine takes it (constant: constantAlpha in both 16-bit
// halves of every pixel). Always inlined into its loop: a call would cost
// more than the group.
template <class K, bool scaled, bool useSourceAlpha, bool dstHasAlpha>
[[gnu::always_inline]] inline void BlendGroup(uint32_t* Dst, const uint32_t* Src, typename K::V constant) {
    using V = typename K::V;
    const V zero = K::Zero(), opaque = K::Set32(int(0xFF000000u));
    const V s = K::Load(Src);
    // The effective alpha in both 16-bit halves of each pixel.
    V aa = constant;
    if constexpr (useSourceAlpha) {
        if constexpr (scaled) {
            const V a = Div255<K>(K::Mullo16(K::Srli32(s, 24), constant));
            aa = K::Or(a, K::Slli32(a, 16));
        } else {
            aa = K::AlphaPairs(s);
        }
    }
    const V low = K::Set32(0x00FF00FF);
    // Every alpha 0 or every alpha 255: the destination stays, or the source
    // is stored; one test where the processor has one.
    if (!K::Mixed(aa, low)) {
        if (!K::AllZero(aa)) K::Store(Dst, K::Or(s, opaque));
        return;
    }
    const V d = K::Load(Dst);
    const V sBR = K::And(s, low), sGA = K::Srli16(s, 8), dBR = K::And(d, low), dGA = K::Srli16(d, 8);
    const V na = K::Xor(aa, low); // 255 - a
    const V ba = dstHasAlpha ? K::AlphaPairs(d) : low;
    if (K::AllOf(ba, low)) {
        // An opaque destination: outA = 255, and the division is by 255 alone.
        const V br = Div255<K>(K::Add16(K::Mullo16(sBR, aa), K::Mullo16(dBR, na)));
        const V ga = Div255<K>(K::Add16(K::Mullo16(sGA, aa), K::Mullo16(dGA, na)));
        const V out = K::Or(K::Or(br, K::Slli16(ga, 8)), opaque);
        // A destination without alpha counts as opaque, but a = 0 leaves it as it is.
        K::Store(Dst, dstHasAlpha ? out : K::SelectWhereEqual(aa, zero, d, out));
        return;
    }
    const V t = K::Mullo16(ba, na);
    const V u = Div255<K>(t);
    const V w = K::Add16(K::Mullo16(t, K::Set16(257)), K::Sub16(u, K::Set16(-1)));
    const V outA = K::Add16(aa, u);
    const V nBR = K::Add16(K::Add16(K::Mullo16(sBR, aa), K::Mullo16(dBR, u)), K::Mulhi16u(dBR, w));
    const V nGA = K::Add16(K::Add16(K::Mullo16(sGA, aa), K::Mullo16(dGA, u)), K::Mulhi16u(dGA, w));
    // outA once a 32-bit lane; an outA of 0 (no alpha over a clear
    // destination) divides by nothing, and its pixels keep the destination.
    const V outA32 = K::Srli32(outA, 16);
    const typename K::F r = K::Reciprocal(outA32);
    const V out =
        K::Pack(K::QuotientOfLow(nBR, r), K::QuotientOfLow(nGA, r), K::QuotientOfHigh(nBR, r), outA32);
    K::Store(Dst, K::SelectWhereEqual(outA32, zero, d, out));
}

// Whole groups of a line with the choices fixed, so each loop is straight
// code for its case.
template <class K, bool scaled, bool useSourceAlpha, bool dstHasAlpha>
inline int BlendGroupsFor(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha) {
    const typename K::V constant = K::Set32(int(constantAlpha | constantAlpha << 16));
    int done = 0;
    for (; done + K::Pixels <= Count; done += K::Pixels)
        BlendGroup<K, scaled, useSourceAlpha, dstHasAlpha>(Dst + done, Src + done, constant);
    return done;
}

// Whole groups of a line; returns how many pixels were done.
template <class K>
inline int BlendGroups(uint32_t* Dst, const uint32_t* Src, int Count, uint32_t constantAlpha,
                       bool useSourceAlpha, bool dstHasAlpha) {
    const bool scaled = constantAlpha != 255;
    if (useSourceAlpha) {
        if (scaled)
            return dstHasAlpha ? BlendGroupsFor<K, true, true, true>(Dst, Src, Count, constantAlpha)
                               : BlendGroupsFor<K, true, true, false>(Dst, Src, Count, constantAlpha);
        return dstHasAlpha ? BlendGroupsFor<K, false, true, true>(Dst, Src, Count, constantAlpha)
                           : BlendGroupsFor<K, false, true, false>(Dst, Src, Count, constantAlpha);
    }
    // A constant alpha alone: scaled or not is the same work.
    return dstHasAlpha ? BlendGroupsFor<K, false, false, true>(Dst, Src, Count, constantAlpha)
                       : BlendGroupsFor<K, false, false, false>(Dst, Src, Count, constantAlpha);
}

} // namespace BLEND_KERNEL_NAMESPACE
