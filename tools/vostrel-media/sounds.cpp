// The 23 sound effects, each built from oscillators, noise, envelopes and filters. Player weapons are
// bright and short (they repeat fast), enemy launches are lower and stranger, explosions scale with the
// blast, and rewards are tuned to a C major chord so they sit with the music.
#include <cmath>
#include <functional>

#include "audio.h"

namespace vostrel_media {

namespace {

// Renders `seconds` of sound, calling `f` with the time of each sample.
Samples Render(double seconds, const std::function<float(double)>& f) {
    // The callback runs once a sample in rising time order. The makers depend on that, since the
    // oscillators, noise sources and filters they capture by reference move on with each call.
    Samples out(static_cast<std::size_t>(SamplesFor(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kSampleRate);
    return out;
}

// An exponential glide from `from` to `to` Hz over `time` seconds, held after.
double Glide(double t, double from, double to, double time) {
    // Equal times give equal pitch ratios, which the ear takes as an even slide: 1500 to 420 Hz
    // over 0.1 s passes 794 Hz at the halfway point, not 960. Both frequencies must be above zero
    // and `time` must not be zero. Only the upper end of k is clamped.
    const double k = std::min(t / time, 1.0);
    return from * std::pow(to / from, k);
}

// Finishes a one-shot sound: silent ends and a peak that leaves headroom.
Samples Finish(Samples samples, float peak) {
    // The order matters. The soft clip comes first, so the raw level of a mix decides how much it
    // is saturated. The peak is set last, on the faded samples, so neither earlier step can shift
    // the final level.
    for (float& s : samples) s = SoftClip(s);
    FadeEnds(samples, 0.001, 0.01);
    NormalizePeak(samples, peak);
    return samples;
}

// A noise explosion: low-passed noise whose cutoff falls, over a falling sine body.
Samples Explosion(double seconds, double bright, double tau, double bodyFrom, double bodyTo, std::uint64_t seed) {
    // One noise source feeds both the low-passed rumble and the high-passed grit, which therefore
    // take alternate values from it. The seed fixes the noise, so a sound comes out the same each
    // time it is made.
    Noise noise(seed);
    Svf filter;
    Oscillator body(Wave::Sine);
    OnePole crackle;
    return Render(seconds, [&](double t) {
        // The cutoff reaches 90 Hz at 80% of the length and stays there: at 1.04 s in a blast of
        // 1.3 s.
        const double cutoff = Glide(t, bright, 90.0, seconds * 0.8);
        const float n = filter.Process(noise.Next(), cutoff, 0.9).low;
        // The body's glide takes 0.25 s whatever the length of the blast. A blast of 0.22 s
        // therefore ends before the glide does: from 320 towards 90 Hz it gets down to about 105
        // Hz.
        const float thump = body.Next(Glide(t, bodyFrom, bodyTo, 0.25)) * static_cast<float>(Decay(t, 0.12, 0.003));
        const float grit = crackle.HighPass(noise.Next(), 2000.0) * static_cast<float>(Decay(t, 0.05));
        return static_cast<float>((1.8 * n + 0.3 * grit) * Decay(t, tau, 0.002) + 0.9 * thump);
    });
}

Samples PelletAway() {
    Oscillator square(Wave::Square);
    Oscillator sub(Wave::Triangle);
    Svf filter;
    return Finish(Render(0.14,
                         [&](double t) {
                             const double hz = Glide(t, 1500.0, 420.0, 0.1);
                             const float s = square.Next(hz, 0.3) * 0.6f + sub.Next(hz * 0.5) * 0.4f;
                             // The cutoff falls in a straight line, from 6000 Hz to 1800 Hz at
                             // 0.14 s. It would reach zero at 0.2 s, so a longer sound needs a
                             // gentler slope.
                             return filter.Process(s, 6000.0 - 30000.0 * t, 0.8).low *
                                    static_cast<float>(Decay(t, 0.045, 0.001));
                         }),
                  0.55f);
}

Samples PelletExplode() {
    return Finish(Explosion(0.22, 5000.0, 0.05, 320.0, 90.0, 2), 0.6f);
}

Samples FlatlinerAway() {
    Noise noise(3);
    Svf band;
    Oscillator saw(Wave::Saw);
    Oscillator saw2(Wave::Saw, 0.3);
    Svf tone;
    return Finish(Render(0.5,
                         [&](double t) {
                             const double hz = Glide(t, 180.0, 520.0, 0.35);
                             const float whoosh = band.Process(noise.Next(), Glide(t, 700.0, 3200.0, 0.4), 2.0).band;
                             // The second saw runs 1% sharp, so the pair drifts in and out of
                             // step: by about 5 beats a second once the glide reaches 520 Hz.
                             const float buzz = tone.Process(saw.Next(hz) + saw2.Next(hz * 1.01), 2500.0, 1.2).low;
                             // The release of 0.2 s starts at 0.28 s and so is over at 0.48 s,
                             // just inside the 0.5 s rendered. Changing one of these times means
                             // checking the others.
                             const double env = Adsr{0.01, 0.1, 0.6, 0.2}.Level(t, 0.28);
                             return static_cast<float>((1.4 * whoosh + 0.35 * buzz) * env);
                         }),
                  0.7f);
}

Samples FlatlinerExplode() {
    return Finish(Explosion(0.6, 3500.0, 0.16, 150.0, 45.0, 4), 0.8f);
}

Samples SliderAway() {
    Oscillator tri(Wave::Triangle);
    Oscillator wobble(Wave::Sine);
    Svf filter;
    return Finish(Render(0.28,
                         [&](double t) {
                             // The wobble scales the pitch rather than adding to it, so its depth
                             // stays at 6% all the way down the glide: about 31 Hz either way at
                             // 520 Hz, 10 Hz at 170 Hz.
                             const double hz = Glide(t, 520.0, 170.0, 0.22) * (1.0 + 0.06 * wobble.Next(28.0));
                             const float s = filter.Process(tri.Next(hz), 1800.0, 2.0).low;
                             return s * static_cast<float>(Decay(t, 0.09, 0.004));
                         }),
                  0.6f);
}

Samples SliderExplode() {
    Noise noise(6);
    Oscillator buzz(Wave::Square);
    Svf filter;
    Samples boom = Explosion(0.45, 2800.0, 0.1, 200.0, 60.0, 16);
    Samples zap = Render(0.45, [&](double t) {
        // The falling square multiplies the noise instead of being added to it, so the noise takes
        // on a buzz rather than a clear note on top.
        const float ring = buzz.Next(Glide(t, 240.0, 70.0, 0.3)) * noise.Next();
        return filter.Process(ring, 3000.0, 0.7).low * static_cast<float>(Decay(t, 0.08));
    });
    // The layers are joined before Finish, so the soft clip works on their sum and one peak level
    // holds for the whole sound. The other layered explosions follow the same order.
    MixInto(boom, zap, 0, 0.8f);
    return Finish(std::move(boom), 0.72f);
}

Samples StalkerAway() {
    Oscillator carrier(Wave::Sine);
    Oscillator modulator(Wave::Sine);
    Oscillator vibrato(Wave::Sine);
    return Finish(Render(0.42,
                         [&](double t) {
                             const double hz = Glide(t, 280.0, 720.0, 0.35) * (1.0 + 0.04 * vibrato.Next(13.0));
                             const double index = 2.0 * Decay(t, 0.2);
                             // Frequency modulation at one and a half times the carrier's pitch.
                             // At the full index of 2 the factor swings between 0 and 2, so the
                             // frequency does not go below zero; as the index decays the tone
                             // clears towards a plain sine.
                             const float s = carrier.Next(hz * (1.0 + index * modulator.Next(hz * 1.5) * 0.5));
                             return s * static_cast<float>(Adsr{0.02, 0.15, 0.6, 0.15}.Level(t, 0.27));
                         }),
                  0.55f);
}

Samples StalkerExplode() {
    Noise noise(8);
    Svf band;
    Samples boom = Explosion(0.5, 2500.0, 0.12, 400.0, 60.0, 18);
    // The crunch lasts 0.3 s against the blast's 0.5 s, so it colours only the start and leaves
    // the tail to the boom.
    Samples crunch = Render(0.3, [&](double t) {
        return band.Process(noise.Next(), 900.0, 3.0).band * static_cast<float>(Decay(t, 0.05));
    });
    MixInto(boom, crunch, 0, 1.5f);
    return Finish(std::move(boom), 0.72f);
}

Samples GrenadeAway() {
    Oscillator body(Wave::Sine);
    Noise noise(9);
    OnePole click;
    return Finish(Render(0.22,
                         [&](double t) {
                             // The thunk drops from 220 to 85 Hz within 80 ms. The tick laid over
                             // it has a decay time of 8 ms against the thunk's 50 ms, so it marks
                             // only the moment of launch.
                             const float thunk =
                                 body.Next(Glide(t, 220.0, 85.0, 0.08)) * static_cast<float>(Decay(t, 0.05, 0.001));
                             const float tick =
                                 click.HighPass(noise.Next(), 1500.0) * static_cast<float>(Decay(t, 0.008, 0.0005));
                             return thunk + 0.6f * tick;
                         }),
                  0.65f);
}

Samples GrenadeExplode() {
    Samples boom = Explosion(1.3, 2600.0, 0.35, 90.0, 32.0, 10);
    Noise noise(110);
    Svf rumble;
    // The rumble has a longer decay time than the blast, 0.45 s against 0.35 s, so it carries the
    // end of the sound. Filtering at 160 Hz removes most of the noise's energy, hence the high mix
    // gain of 2.5.
    Samples tail = Render(1.3, [&](double t) {
        return rumble.Process(noise.Next(), 160.0, 0.7).low * static_cast<float>(Decay(t, 0.45, 0.05));
    });
    MixInto(boom, tail, 0, 2.5f);
    return Finish(std::move(boom), 0.89f);
}

Samples SeekerAway() {
    Oscillator square(Wave::Square);
    Svf filter;
    return Finish(Render(0.36,
                         [&](double t) {
                             // Two quick rising chirps: a launch warning the player learns to hear.
                             const double local = t < 0.16 ? t : t - 0.16;
                             // Pitch and envelope both run on the local time, so the second chirp
                             // repeats the first: at 0.2 s the local time is 0.04 s and the pitch
                             // is about 740 Hz again. The glide ends after 0.14 s, which leaves 20
                             // ms at the top note before the restart.
                             const double hz = Glide(local, 600.0, 1250.0, 0.14);
                             const float s = filter.Process(square.Next(hz, 0.25), 3500.0, 1.0).low;
                             return s * static_cast<float>(Decay(local, 0.07, 0.003));
                         }),
                  0.5f);
}

Samples SeekerExplode() {
    Noise noise(12);
    Svf high;
    Oscillator fall(Wave::Triangle);
    Samples boom = Explosion(0.45, 4000.0, 0.1, 300.0, 80.0, 112);
    Samples shatter = Render(0.45, [&](double t) {
        // Two layers over the blast: hiss above 4000 Hz, and a triangle tone that falls from 1400
        // to 180 Hz and has the longer decay time, so the drop is heard after the hiss thins out.
        const float hiss = high.Process(noise.Next(), 4000.0, 0.7).high * static_cast<float>(Decay(t, 0.07));
        const float drop = fall.Next(Glide(t, 1400.0, 180.0, 0.3)) * static_cast<float>(Decay(t, 0.12));
        return 0.6f * hiss + 0.5f * drop;
    });
    MixInto(boom, shatter, 0, 1.0f);
    return Finish(std::move(boom), 0.72f);
}

// One second that repeats exactly: every frequency is a whole number of hertz, so each part completes whole
// cycles in the loop, and the filters have settled because the first second rendered is thrown away.
Samples SeekerFlying() {
    Oscillator saw(Wave::Saw);
    Oscillator saw2(Wave::Saw, 0.5);
    Oscillator sub(Wave::Square);
    Oscillator tremolo(Wave::Sine);
    Oscillator sweep(Wave::Sine);
    Svf filter;
    // The time is ignored on purpose: an envelope or glide tied to it would differ between the
    // first and the second second and break the loop. The saws at 110 and 111 Hz beat once a
    // second, which is exactly one beat in the loop.
    Samples two = Render(2.0, [&](double) {
        const float raw = 0.5f * saw.Next(110.0) + 0.5f * saw2.Next(111.0) + 0.4f * sub.Next(55.0);
        const double cutoff = 700.0 + 350.0 * sweep.Next(2.0);
        const float s = filter.Process(raw, cutoff, 2.5).low;
        return s * static_cast<float>(0.8 + 0.2 * tremolo.Next(8.0));
    });
    // Skipping kSampleRate samples drops the first second and leaves the other one as the loop.
    Samples loop(two.begin() + kSampleRate, two.end());
    // Finish is not used here because its fades would put a dip at the seam. Setting the peak
    // scales all samples alike and leaves the join as it is.
    NormalizePeak(loop, 0.4f);
    return loop;
}

Samples GemExplode() {
    // A struck crystal: inharmonic partials with their own decays, a bright noise splash and a thump.
    constexpr double kBase = 1046.5;
    constexpr double kRatios[] = {1.0, 2.76, 4.07, 5.4, 8.93};
    // One oscillator for each ratio, since each partial must keep its own phase. The count follows
    // kRatios, so a partial can be added there alone.
    std::vector<Oscillator> partials(std::size(kRatios), Oscillator(Wave::Sine));
    Noise noise(14);
    Svf high;
    Samples boom = Explosion(0.8, 3000.0, 0.09, 260.0, 70.0, 114);
    Samples ring = Render(0.8, [&](double t) {
        float s = 0.0f;
        for (std::size_t i = 0; i < partials.size(); ++i) {
            // Higher partials are both weaker and shorter: the third (i = 2) has a third of the
            // level and a decay time of 0.35 / 3, about 0.117 s. The ring thus starts bright and
            // settles on its lowest tone.
            s += partials[i].Next(kBase * kRatios[i]) * static_cast<float>(Decay(t, 0.35 / (1.0 + i), 0.001)) /
                 static_cast<float>(1 + i);
        }
        const float splash = high.Process(noise.Next(), 6000.0, 0.7).high * static_cast<float>(Decay(t, 0.04));
        return 0.6f * s + 0.5f * splash;
    });
    MixInto(boom, ring, 0, 1.0f);
    return Finish(std::move(boom), 0.75f);
}

// A plucked square note with a closing filter, for the jingles.
Samples Pluck(double note, double seconds, double tau) {
    Oscillator square(Wave::Square);
    Oscillator saw(Wave::Saw, 0.25);
    Svf filter;
    const double hz = NoteHz(note);
    Samples plucked = Render(seconds, [&](double t) {
        // The saw is 0.4% sharp of the square, about 7 cents: enough to thicken the note without
        // sounding out of tune.
        const float raw = 0.6f * square.Next(hz, 0.35) + 0.4f * saw.Next(hz * 1.004);
        // The cutoff closes from at most 6600 Hz towards 600 Hz on its own decay of 0.12 s, so the
        // note dulls at the same pace whatever `tau` is.
        const double cutoff = 600.0 + 6000.0 * Decay(t, 0.12);
        return filter.Process(raw, cutoff, 1.0).low * static_cast<float>(Decay(t, tau, 0.003));
    });
    FadeEnds(plucked, 0.0, 0.03);  // the note is cut while it still rings; fade the cut
    return plucked;
}

Samples LevelComplete() {
    // A fanfare in C: a rising run into a held major chord with a fifth below.
    constexpr double kStep = 0.09;
    Samples out(static_cast<std::size_t>(SamplesFor(1.9)));
    const double run[] = {60, 64, 67, 72, 67, 72, 76};
    for (std::size_t i = 0; i < std::size(run); ++i) {
        // Notes start 0.09 s apart but last 0.3 s, so each is still sounding when the next ones
        // enter. The last of the seven starts at 0.54 s.
        MixInto(out, Pluck(run[i], 0.3, 0.12), SamplesFor(kStep * static_cast<double>(i)), 0.6f);
    }
    // The slot after the seventh note plus a short breath: 0.63 + 0.05 = 0.68 s. The 7.0 is the
    // length of `run` and must change with it.
    const double chordAt = kStep * 7.0 + 0.05;
    for (const double note : {72.0, 76.0, 79.0, 84.0, 48.0}) {
        // The chord notes last 1.9 - 0.68 = 1.22 s, which fills the buffer to its end. Note 48,
        // the C two octaves under 72, is mixed at twice the gain of the upper four to give the
        // chord its floor.
        MixInto(out, Pluck(note, 1.9 - chordAt, 0.45), SamplesFor(chordAt), note < 60 ? 0.7f : 0.35f);
    }
    return Finish(std::move(out), 0.8f);
}

// A quick run of sine "pings" with a shimmer of fifths.
Samples Sparkle(const std::vector<double>& notes, double step, double tau, double seconds) {
    Samples out(static_cast<std::size_t>(SamplesFor(seconds)));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Oscillator sine(Wave::Sine);
        Oscillator fifth(Wave::Sine);
        const double hz = NoteHz(notes[i]);
        // Each ping is rendered only to the end of the buffer, so later ones are shorter.
        // `seconds` must therefore be greater than the start time of the last note.
        Samples ping = Render(seconds - step * static_cast<double>(i), [&](double t) {
            // Three times the frequency is an octave and a fifth above the note, so the overtone
            // blends into the ping instead of standing out as a second note.
            return static_cast<float>((sine.Next(hz) + 0.3 * fifth.Next(hz * 3.0)) * Decay(t, tau, 0.002));
        });
        MixInto(out, ping, SamplesFor(step * static_cast<double>(i)), 0.5f);
    }
    return out;
}

Samples PickupShow() {
    // The notes are C, E, G and the next C. The last starts at 0.15 s and has 0.3 s to ring, and
    // the decay time of 0.12 s against steps of 0.05 s lets the pings overlap.
    return Finish(Sparkle({84, 88, 91, 96}, 0.05, 0.12, 0.45), 0.5f);
}

Samples PickupTaken() {
    Oscillator square(Wave::Square);
    Svf filter;
    Samples sweep = Render(0.5, [&](double t) {
        // A rising power-up: the note climbs a major arpeggio in 40 ms steps while a sweep lifts under it.
        constexpr double kArp[] = {0, 4, 7, 12, 16, 19, 24};
        // The clamp holds the top note from 0.24 s on; without it the index would run past the
        // seven entries, up to 12 by the end. At 0.13 s the step is 3, which gives note 72 + 12 =
        // 84. The 6 is the last index of kArp and must follow its size.
        const int step = std::min(static_cast<int>(t / 0.04), 6);
        // The upward bend is small, reaching 10% at 0.5 s. One oscillator plays all the steps, so
        // the pitch jumps without restarting the wave.
        const double hz = NoteHz(72 + kArp[step]) * (1.0 + 0.2 * t);
        return filter.Process(square.Next(hz, 0.5), 5000.0, 0.8).low *
               static_cast<float>(Adsr{0.005, 0.1, 0.7, 0.15}.Level(t, 0.35));
    });
    return Finish(std::move(sweep), 0.42f);
}

Samples Port() {
    Oscillator sine(Wave::Sine);
    Oscillator vibrato(Wave::Sine);
    Noise noise(18);
    Svf band;
    return Finish(Render(0.85,
                         [&](double t) {
                             const double hz = Glide(t, 180.0, 1700.0, 0.7) * (1.0 + 0.05 * vibrato.Next(24.0));
                             const float tone = sine.Next(hz);
                             // The noise band is centred an octave above the tone and moves with
                             // it, vibrato included, so the rush of air climbs along with the
                             // pitch, up to about 3400 Hz.
                             const float air = band.Process(noise.Next(), hz * 2.0, 4.0).band;
                             const double env = Adsr{0.06, 0.2, 0.8, 0.25}.Level(t, 0.6);
                             return static_cast<float>((0.6 * tone + 0.9 * air) * env);
                         }),
                  0.6f);
}

Samples Switch() {
    Noise noise(19);
    OnePole click;
    Oscillator square(Wave::Square);
    Svf filter;
    return Finish(Render(0.26,
                         [&](double t) {
                             const float clack =
                                 click.HighPass(noise.Next(), 1200.0) * static_cast<float>(Decay(t, 0.006, 0.0005));
                             // Two confirming blips a fourth apart.
                             const double local = t < 0.09 ? t - 0.02 : t - 0.11;
                             // The pitch changes at 0.09 s, but the second blip's local time
                             // reaches zero only at 0.11 s, so the jump falls in the gap between
                             // the blips. The first blip likewise starts 20 ms in, after the
                             // clack.
                             const double hz = t < 0.09 ? NoteHz(84) : NoteHz(89);
                             const float blip = filter.Process(square.Next(hz, 0.5), 4000.0, 0.7).low *
                                                static_cast<float>(Decay(local, 0.05, 0.002));
                             return 0.8f * clack + 0.45f * blip;
                         }),
                  0.55f);
}

Samples WallCrack() {
    Noise noise(20);
    Noise pops(120);
    Svf band;
    OnePole high;
    return Finish(Render(0.32,
                         [&](double t) {
                             // Sparse crackle impulses over a short band of noise: stone giving way.
                             const float impulse = pops.Next() > 0.985f ? 1.0f : 0.0f;
                             // The impulses go in ahead of the filter, so each pop makes the band
                             // around 1800 Hz ring instead of sounding as a bare click.
                             const float crack = band.Process(noise.Next() + 6.0f * impulse, 1800.0, 1.5).band;
                             const float snap =
                                 high.HighPass(noise.Next(), 2500.0) * static_cast<float>(Decay(t, 0.01, 0.0005));
                             return static_cast<float>(crack * Decay(t, 0.08, 0.001) + 0.8 * snap);
                         }),
                  0.8f);
}

Samples WallExplode() {
    Samples boom = Explosion(1.0, 1800.0, 0.28, 110.0, 38.0, 21);
    Noise noise(121);
    Noise pops(221);
    Svf band;
    Samples debris = Render(1.0, [&](double t) {
        const float impulse = pops.Next() > 0.99f ? 1.0f : 0.0f;
        // Multiplying by noise gives each pop its own size and sign. Between pops the input is
        // zero, so what is heard there is the filter ringing out.
        return band.Process(8.0f * impulse * noise.Next(), 1200.0, 2.0).band * static_cast<float>(Decay(t, 0.3));
    });
    // The debris starts 30 ms after the blast, so its first pops are not buried under the attack.
    MixInto(boom, debris, SamplesFor(0.03), 0.9f);
    return Finish(std::move(boom), 0.85f);
}

Samples EmpAway() {
    Oscillator saw(Wave::Saw);
    Oscillator buzz(Wave::Square);
    Svf filter;
    return Finish(Render(0.5,
                         [&](double t) {
                             // A capacitor charging: pitch and brightness climb together under a 50 Hz buzz.
                             const double hz = Glide(t, 110.0, 880.0, 0.42);
                             // The 50 Hz square switches the level between 0.4 and 1.0, so the
                             // buzz is a flutter in the saw's loudness and not a note of its own.
                             const float raw = saw.Next(hz) * (0.7f + 0.3f * buzz.Next(50.0));
                             // The cutoff stays at four times the pitch, rising from 440 to 3520
                             // Hz, so about the same few harmonics pass throughout the climb.
                             const float s = filter.Process(raw, hz * 4.0, 3.0).low;
                             return s * static_cast<float>(Adsr{0.03, 0.2, 0.8, 0.08}.Level(t, 0.42));
                         }),
                  0.55f);
}

Samples EmpChain() {
    Noise noise(23);
    Svf band;
    Oscillator buzz(Wave::Square);
    return Finish(Render(0.13,
                         [&](double t) {
                             // A square falling from 900 to 120 Hz within 0.1 s flips the noise's
                             // sign before the band filter, which roughens the crackle without
                             // adding a steady tone.
                             const float zap =
                                 band.Process(noise.Next() * buzz.Next(Glide(t, 900.0, 120.0, 0.1)), 2400.0, 1.4).band;
                             return zap * static_cast<float>(Decay(t, 0.03, 0.001));
                         }),
                  0.6f);
}

}  // namespace

// Finds the maker by exact name and renders the sound afresh on each call. The makers hold their
// generators as locals, so calls share no state and may come in any order.
Samples MakeSound(std::string_view name) {
    using Maker = Samples (*)();
    // A maker is reachable only through this table, so a new sound needs an entry here as well as
    // its function.
    static constexpr std::pair<std::string_view, Maker> kMakers[] = {
        {"pellet_away", PelletAway},
        {"pellet_explode", PelletExplode},
        {"flatliner_away", FlatlinerAway},
        {"flatliner_explode", FlatlinerExplode},
        {"slider_away", SliderAway},
        {"slider_explode", SliderExplode},
        {"stalker_away", StalkerAway},
        {"stalker_explode", StalkerExplode},
        {"grenade_away", GrenadeAway},
        {"grenade_explode", GrenadeExplode},
        {"seeker_away", SeekerAway},
        {"seeker_explode", SeekerExplode},
        {"seeker_flying", SeekerFlying},
        {"gem_explode", GemExplode},
        {"level_complete", LevelComplete},
        {"pickup_show", PickupShow},
        {"pickup_taken", PickupTaken},
        {"port", Port},
        {"switch", Switch},
        {"wall_crack", WallCrack},
        {"wall_explode", WallExplode},
        {"emp_away", EmpAway},
        {"emp_chain", EmpChain},
    };
    for (const auto& [known, maker] : kMakers) {
        if (known == name) return maker();
    }
    // An unknown name gives an empty buffer and no error, so the caller has to check for it.
    return {};
}

}  // namespace vostrel_media
