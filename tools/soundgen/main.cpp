// Writes the game's sound clips from content/audio/recipes.json: mono 16-bit PCM WAV files built
// from tones, chirps, noise bursts and formant voices, with labelled cue points where a recipe names
// them. The same recipes give the same bytes every time.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

// Carries a message for the user. On its way out main puts the clip's id and the recipe path in
// front of it.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double Number(const Json& j, const char* key, double fallback) {
    auto it = j.find(key);
    // A missing key gives the fallback, but a key that is present with another type, null
    // included, is an error.
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Failure(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Linear attack, exponential decay (none when decay is 0) and a short release against clicks.
double Envelope(double t, double duration, double attack, double decay) {
    if (t < 0.0 || t >= duration) return 0.0;
    // Testing attack first avoids a division by zero and lets a layer start at full gain.
    double gain = attack > 0.0 && t < attack ? t / attack : 1.0;
    // During the attack the exponent is 0, so decay starts from the peak. At t = attack + decay
    // the gain is down to 1/e, about 0.37.
    if (decay > 0.0) gain *= std::exp(-(t - std::min(t, attack)) / decay);
    // 5 ms, or a quarter of a very short note: a 0.1 s note gets 0.005 s, a 0.012 s note 0.003 s.
    const double release = std::min(0.005, duration * 0.25);
    if (duration - t < release) gain *= (duration - t) / release;
    return gain;
}

struct Noise {
    uint32_t state;
    // With a state of 0 the shifts and xors below would give 0 for ever, so a zero seed is
    // replaced.
    explicit Noise(uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to a value from just above -1 to just below 1. Integer steps keep
        // the sequence the same on each run.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

struct Note {
    // Start and duration are in seconds, the frequency in Hz.
    double at, freq, duration;
};

// One voice event of a layer, rendered into the clip.
void RenderEvent(const Json& layer, const Note& note, int rate, std::vector<double>& out) {
    const std::string kind = layer.value("kind", std::string("tone"));
    const double gain = Number(layer, "gain", 0.5);
    const double attack = Number(layer, "attack", 0.005);
    const double decay = Number(layer, "decay", 0.0);
    // Without "to" the target equals the note's own frequency, and the pitch stays constant.
    const double to = Number(layer, "to", note.freq);
    const double lowpass = Number(layer, "lowpass", 0.0);
    // The start in milliseconds is added to the seed, so repeats of a noise burst differ: seed 1
    // at 0.25 s gives 251.
    Noise noise(static_cast<uint32_t>(Number(layer, "seed", 1)) + static_cast<uint32_t>(note.at * 1000.0));
    const int64_t first = static_cast<int64_t>(std::llround(note.at * rate));
    const int64_t count = static_cast<int64_t>(std::llround(note.duration * rate));
    double phase = 0.0, filtered = 0.0;
    // Coefficient of a one-pole low-pass, used by the noise kind. A cutoff of 1000 Hz at a rate of
    // 22050 gives about 0.25; without a cutoff it is 1 and the noise passes unchanged.
    const double alpha = lowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * lowpass / rate) : 1.0;
    std::vector<std::pair<double, double>> vowels;
    if (auto it = layer.find("vowels"); it != layer.end())
        for (const Json& v : *it) vowels.emplace_back(v.at(0).get<double>(), v.at(1).get<double>());
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = first + i;
        // Samples outside the clip are dropped, so a note that runs past the end is cut there and
        // doesn't lengthen the clip.
        if (at < 0 || at >= static_cast<int64_t>(out.size())) continue;
        const double t = static_cast<double>(i) / rate;
        const double progress = note.duration > 0.0 ? t / note.duration : 0.0;
        // Glides by equal ratios, not equal steps: from 400 to 800 Hz the midpoint is about 566
        // Hz, half an octave up.
        double freq = note.freq * std::pow(to / note.freq, progress);
        double sample = 0.0;
        if (kind == "tone" || kind == "square") {
            // The phase is summed sample by sample, because computing it from the current
            // frequency times t would make a gliding pitch wrong.
            phase += 2.0 * kPi * freq / rate;
            sample = std::sin(phase);
            // Squashes the sine into a square with rounded edges; its peak is tanh(4), about
            // 0.999.
            if (kind == "square") sample = std::tanh(4.0 * sample);
        } else if (kind == "noise") {
            filtered += alpha * (noise.Next() - filtered);
            sample = filtered;
        } else if (kind == "voice") {
            // A pitched buzz whose harmonics are weighted by two moving formants.
            freq *= 1.0 + 0.02 * std::sin(2.0 * kPi * 5.0 * t);
            // Follows the pitch after a 5 Hz vibrato of 2 percent, which moves 200 Hz between 196
            // and 204.
            phase += 2.0 * kPi * freq / rate;
            double f1 = 600.0, f2 = 1200.0;
            if (!vowels.empty()) {
                // Spreads the vowels evenly over the note. With three vowels and progress 0.75,
                // pos is 1.5, so k = 1, n = 2 and w = 0.5: halfway from the second to the third. A
                // single vowel gives k = n = 0 and stays put.
                const double pos = progress * static_cast<double>(vowels.size() - 1);
                const size_t k = std::min(static_cast<size_t>(pos), vowels.size() - 1);
                const size_t n = std::min(k + 1, vowels.size() - 1);
                const double w = pos - static_cast<double>(k);
                f1 = vowels[k].first * (1.0 - w) + vowels[n].first * w;
                f2 = vowels[k].second * (1.0 - w) + vowels[n].second * w;
            }
            // Stops below 4000 Hz or at 40 harmonics: a 200 Hz voice gets 19.
            for (int h = 1; h * freq < 4000.0 && h <= 40; ++h) {
                const double hf = h * freq;
                // Two bell curves lift the harmonics near f1 and f2; the last term keeps the
                // others faintly audible.
                const double weight = std::exp(-std::pow((hf - f1) / 150.0, 2)) +
                                      0.7 * std::exp(-std::pow((hf - f2) / 200.0, 2)) + 0.05 / h;
                sample += weight * std::sin(phase * h);
            }
            sample *= 0.5;
        } else {
            throw Failure("unknown layer kind \"" + kind + "\"");
        }
        // Added and not assigned, so notes and layers mix. The sum may go beyond 1, and Wave
        // clamps it.
        out[static_cast<size_t>(at)] += gain * Envelope(t, note.duration, attack, decay) * sample;
    }
}

void RenderLayer(const Json& layer, int rate, std::vector<double>& out) {
    std::vector<Note> notes;
    // A "notes" list of [start, frequency, duration] takes the place of the repeat keys. Otherwise
    // at 0.1, every 0.2 and count 3 start notes at 0.1, 0.3 and 0.5 s.
    if (auto it = layer.find("notes"); it != layer.end()) {
        for (const Json& n : *it) notes.push_back({n.at(0).get<double>(), n.at(1).get<double>(), n.at(2).get<double>()});
    } else {
        const double at = Number(layer, "at", 0.0);
        const double every = Number(layer, "every", 0.0);
        const int count = static_cast<int>(Number(layer, "count", 1));
        for (int i = 0; i < count; ++i)
            notes.push_back({at + every * i, Number(layer, "freq", 440.0), Number(layer, "dur", 0.1)});
    }
    for (const Note& note : notes) RenderEvent(layer, note, rate, out);
}

void Put16(std::string& s, uint32_t v) {
    // Low byte first, as WAV requires, whatever the machine's own byte order.
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void PutChunk(std::string& s, const char* id, const std::string& body) {
    // Takes exactly four characters, so ids such as "fmt " need their trailing space.
    s.append(id, 4);
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    // Chunks start at even offsets, and the pad byte isn't counted in the size: a 5-byte body
    // records 5 and takes 6.
    if (body.size() % 2 != 0) s.push_back('\0');
}

std::string Wave(const std::vector<double>& samples, int rate, const std::vector<std::pair<std::string, uint32_t>>& cues) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two bytes, so 44100 at a rate of 22050.
    Put32(fmt, static_cast<uint32_t>(rate * 2));
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string data;
    data.reserve(samples.size() * 2);
    for (double v : samples) {
        // Scaling by 32767 keeps both sides equal: 1.5 becomes 32767, -1.5 becomes -32767.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put16(data, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
    }
    std::string body = "WAVE";
    PutChunk(body, "fmt ", fmt);
    if (!cues.empty()) {
        std::string cue;
        Put32(cue, static_cast<uint32_t>(cues.size()));
        std::string list = "adtl";
        for (size_t i = 0; i < cues.size(); ++i) {
            // Numbered from 1; the same id ties the cue point to its label in the list chunk.
            const uint32_t id = static_cast<uint32_t>(i + 1);
            Put32(cue, id);
            Put32(cue, cues[i].second);
            cue += "data";
            Put32(cue, 0);
            Put32(cue, 0);
            // The offset is a sample index, not seconds or bytes.
            Put32(cue, cues[i].second);
            std::string label;
            Put32(label, id);
            label += cues[i].first;
            label.push_back('\0');
            PutChunk(list, "labl", label);
        }
        PutChunk(body, "cue ", cue);
        PutChunk(body, "LIST", list);
    }
    PutChunk(body, "data", data);
    std::string file = "RIFF";
    // Counts what follows this field, not the first 8 bytes. Without cues, 2205 samples give 4 +
    // 24 + 8 + 4410 = 4446, in a file of 4454 bytes.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// Writes only when the bytes differ, through a temporary file, so parallel builds never see half a clip.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == bytes) return false;
        }
    }
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    // The temporary file sits beside its target, so the rename stays within one file system.
    temp += ".tmp" + std::to_string(std::hash<std::string>{}(bytes) % 1000000);
    {
        // The inner scope closes the stream, so the bytes are written out before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw Failure("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundgen RECIPES.json OUTPUT_DIR\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw Failure(std::string("cannot read ") + argv[1]);
        const Json recipes = Json::parse(in);
        int written = 0;
        // Clips written before a failing one stay on disk, as each is finished before the next
        // begins.
        for (const auto& [id, recipe] : recipes.at("clips").items()) {
            try {
                const int rate = static_cast<int>(Number(recipe, "rate", 22050));
                const double length = Number(recipe, "length", 0.2);
                if (rate <= 0 || length <= 0.0) throw Failure("rate and length must be positive");
                std::vector<double> samples(static_cast<size_t>(std::llround(length * rate)), 0.0);
                for (const Json& layer : recipe.at("layers")) RenderLayer(layer, rate, samples);
                std::vector<std::pair<std::string, uint32_t>> cues;
                if (auto it = recipe.find("cues"); it != recipe.end())
                    for (const auto& [label, at] : it->items()) cues.emplace_back(label, at.get<uint32_t>());
                // Puts cues in time order, so their ids rise with it; cues at the same sample keep
                // the order in which they were read.
                std::stable_sort(cues.begin(), cues.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
                if (WriteIfChanged(std::filesystem::path(argv[2]) / (id + ".wav"), Wave(samples, rate, cues))) ++written;
            } catch (const std::exception& e) {
                throw Failure(id + ": " + e.what());
            }
        }
        // Prints nothing when each clip was already up to date.
        if (written > 0) std::cout << "soundgen: wrote " << written << " clips\n";
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
