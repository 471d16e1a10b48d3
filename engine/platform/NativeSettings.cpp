/*
 * Turns the JSON text of the settings into a NativeSettings value, or into one error that names
 * the source and the JSON pointer of the first problem. Parse starts from a default-constructed
 * NativeSettings and overwrites only what the text gives, so an absent member or section keeps its
 * default. The sections share one Reader, whose helpers check a member's type before writing it
 * and remember the first failure. After an error inside a section Parse carries on, and it decides
 * between value and error at the end. Load reads a file and hands its text to Parse.
 */
#include "engine/platform/NativeSettings.h"

#include "engine/core/JsonNesting.h"
#include "engine/platform/NativeBridge.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine {

namespace {

using json = nlohmann::json;

// Walks the document, keeping the first error with its JSON pointer.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    // The first problem wins and later calls change nothing. Source "native.json" with pointer
    // "/consent/status" gives "native.json: /consent/status: must be a string or null", while the
    // root's empty pointer is shown as "/".
    void Fail(const std::string& pointer, const std::string& problem) {
        if (_error.empty()) _error = _source + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem;
    }

    // Every member of the object must be one of the known names.
    bool Object(const json& value, const std::string& pointer, std::initializer_list<const char*> known) {
        if (!value.is_object()) {
            Fail(pointer, "must be an object");
            return false;
        }
        for (const auto& [name, member] : value.items()) {
            bool found = false;
            for (const char* k : known) found = found || name == k;
            // This name comes from the document and may hold any character, so it is escaped; the
            // names the other helpers append are literals in this code.
            if (!found) Fail(pointer + "/" + Escape(name), "unknown member");
        }
        // Looks at the whole document's state, not just this object: after any earlier error every
        // later Object call returns false, and the section guarded by it is skipped.
        return !failed();
    }

    // An absent member leaves out as it was, which is how the defaults survive. A null is not
    // absent: it fails as a wrong type.
    void Text(const json& object, const std::string& pointer, const char* name, std::string& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (!it->is_string()) return Fail(pointer + "/" + name, "must be a string");
        out = it->get<std::string>();
    }

    void Frames(const json& object, const std::string& pointer, const char* name, int32_t& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        // The unsigned case is tested first because the parser keeps non-negative integers as
        // uint64, and a value above the int64 range would turn negative if read as int64. A number
        // written as 2.0 is a float to the parser and is refused too.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) ||
            (!it->is_number_unsigned() && (it->get<int64_t>() < 0 || it->get<int64_t>() > INT32_MAX)))
            return Fail(pointer + "/" + name, "must be a whole number of frames (0 or more)");
        out = static_cast<int32_t>(it->get<int64_t>());
    }

    // Also reads the chances, with max set to 1.0. Without a max the upper bound is the largest
    // double, so only negative numbers are refused.
    void Seconds(const json& object, const std::string& pointer, const char* name, double& out,
                 double max = std::numeric_limits<double>::max()) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > max)
            return Fail(pointer + "/" + name, max < 2.0 ? "must be a number from 0 to 1" : "must be a number (0 or more)");
        out = it->get<double>();
    }

    void OptionalText(const json& object, const std::string& pointer, const char* name,
                      std::optional<std::string>& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        // Null clears a value that out may already hold, whereas an absent member keeps it.
        if (it->is_null()) out.reset();
        else if (it->is_string()) out = it->get<std::string>();
        else Fail(pointer + "/" + name, "must be a string or null");
    }

    // Applies the JSON pointer escapes one character at a time, so the "~" of an inserted escape
    // is not escaped again: "a/b~c" becomes "a~1b~0c".
    static std::string Escape(const std::string& name) {
        std::string out;
        for (char c : name) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }

private:
    std::string _source;
    // Empty means no error so far; failed() relies on this, and Fail never stores an empty text
    // because it adds separators.
    std::string _error;
};

}  // namespace

Result<NativeSettings> NativeSettings::Parse(const std::string& jsonText, const std::string& sourceName) {
    using R = Result<NativeSettings>;
    // Runs on the raw text, so a document nested too deeply is turned away before the parser
    // builds anything from it.
    if (JsonNestsDeeperThan(jsonText, kContentJsonDepthLimit))
        return R::Fail(sourceName + ": nested deeper than " + std::to_string(kContentJsonDepthLimit) + " levels");
    // The false argument turns exceptions off; bad syntax comes back as a discarded value, which
    // the next line tests.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return R::Fail(sourceName + ": not valid JSON");
    NativeSettings s;
    Reader r(sourceName);
    if (!r.Object(doc, "", {"consent", "advertisingId", "installStore", "pushToken", "locale", "failing", "ads",
                                "headerBidding", "adQuality", "attribution"}))
        return R::Fail(r.error());

    // Each section follows this pattern: if it is absent nothing is read, and if it is malformed
    // Object has noted the error and the body is skipped.
    if (auto it = doc.find("consent"); it != doc.end() && r.Object(*it, "/consent", {"status", "afterFrames"})) {
        if (auto status = it->find("status"); status != it->end()) {
            if (status->is_null())
                s.consent.status.reset();
            else if (status->is_string())
                s.consent.status = status->get<std::string>();
            else
                r.Fail("/consent/status", "must be a string or null");
        }
        r.Frames(*it, "/consent", "afterFrames", s.consent.afterFrames);
    }
    if (auto it = doc.find("advertisingId");
        it != doc.end() && r.Object(*it, "/advertisingId", {"id", "lookupFrames"})) {
        r.Text(*it, "/advertisingId", "id", s.advertisingId.id);
        r.Frames(*it, "/advertisingId", "lookupFrames", s.advertisingId.lookupFrames);
    }
    // The empty pointer stands for the root, so an error here reads "/installStore".
    r.Text(doc, "", "installStore", s.installStore);
    r.Text(doc, "", "pushToken", s.pushToken);
    r.Text(doc, "", "locale", s.locale);
    if (auto it = doc.find("failing"); it != doc.end()) {
        if (!it->is_array()) {
            r.Fail("/failing", "must be an array of \"Class.member\" names");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& name = (*it)[i];
                std::string pointer = "/failing/" + std::to_string(i);
                if (!name.is_string()) {
                    r.Fail(pointer, "must be a string");
                } else if (!NativeBridge::IsSimulatedMember(name.get<std::string>())) {
                    r.Fail(pointer, "\"" + name.get<std::string>() + "\" names no native class member");
                } else {
                    s.failing.push_back(name.get<std::string>());
                }
            }
        }
    }
    if (auto it = doc.find("ads");
        it != doc.end() && r.Object(*it, "/ads", {"initSeconds", "networks", "banner", "interstitial", "rewarded", "showSeconds", "revenue", "consentRegion"})) {
        r.Seconds(*it, "/ads", "initSeconds", s.ads.initSeconds);
        r.Text(*it, "/ads", "consentRegion", s.ads.consentRegion);
        // Checked after the read, so it covers the default as well; when Text refused a wrong
        // type, its error came first and is the one kept.
        if (s.ads.consentRegion != "other" && s.ads.consentRegion != "gdpr")
            r.Fail("/ads/consentRegion", "must be \"other\" or \"gdpr\"");
        r.Seconds(*it, "/ads", "showSeconds", s.ads.showSeconds);
        // Reads one full-screen format into out. An absent format returns early and keeps its
        // defaults.
        auto fullScreen = [&](const char* name, NativeSettings::FullScreen& out, bool rewarded) {
            const std::string pointer = std::string("/ads/") + name;
            auto f = it->find(name);
            if (f == it->end()) return;
            // The allowed names differ by format: "rewardRate" under "interstitial" is reported as
            // an unknown member instead of being silently ignored.
            const bool known = rewarded ? r.Object(*f, pointer, {"loadSeconds", "fill", "displayFailRate", "rewardRate"})
                                        : r.Object(*f, pointer, {"loadSeconds", "fill", "displayFailRate"});
            if (!known) return;
            r.Seconds(*f, pointer, "loadSeconds", out.loadSeconds);
            r.Seconds(*f, pointer, "fill", out.fill, 1.0);
            r.Seconds(*f, pointer, "displayFailRate", out.displayFailRate, 1.0);
            if (rewarded) r.Seconds(*f, pointer, "rewardRate", out.rewardRate, 1.0);
        };
        fullScreen("interstitial", s.ads.interstitial, false);
        fullScreen("rewarded", s.ads.rewarded, true);
        r.Seconds(*it, "/ads", "revenue", s.ads.revenue);
        if (auto networks = it->find("networks"); networks != it->end()) {
            if (!networks->is_array()) {
                r.Fail("/ads/networks", "must be an array of networks");
            } else {
                // A given list replaces the default network rather than adding to it, so an empty
                // array means no networks at all.
                s.ads.networks.clear();
                for (size_t i = 0; i < networks->size(); ++i) {
                    const std::string pointer = "/ads/networks/" + std::to_string(i);
                    const json& entry = (*networks)[i];
                    // Once one entry has failed, Object would return false for the rest as well,
                    // so the loop stops here.
                    if (!r.Object(entry, pointer, {"name", "adapterVersion", "sdkVersion"})) break;
                    NativeSettings::MediatedNetwork network;
                    r.Text(entry, pointer, "name", network.name);
                    r.Text(entry, pointer, "adapterVersion", network.adapterVersion);
                    r.Text(entry, pointer, "sdkVersion", network.sdkVersion);
                    s.ads.networks.push_back(network);
                }
            }
        }
        if (auto banner = it->find("banner");
            banner != it->end() && r.Object(*banner, "/ads/banner", {"loadSeconds", "fill", "refreshSeconds"})) {
            r.Seconds(*banner, "/ads/banner", "loadSeconds", s.ads.banner.loadSeconds);
            r.Seconds(*banner, "/ads/banner", "fill", s.ads.banner.fill, 1.0);
            r.Seconds(*banner, "/ads/banner", "refreshSeconds", s.ads.banner.refreshSeconds);
            // Seconds lets 0 through, but a refresh interval has to be longer than that. An absent
            // member passes with the default of 30.
            if (s.ads.banner.refreshSeconds <= 0.0) r.Fail("/ads/banner/refreshSeconds", "must be above 0");
        }
    }
    if (auto it = doc.find("headerBidding"); it != doc.end() && r.Object(*it, "/headerBidding", {"error"})) {
        // An absent or null error leaves the optional empty, which means that bids do not fail.
        if (auto error = it->find("error"); error != it->end() && !error->is_null()) {
            if (r.Object(*error, "/headerBidding/error", {"code", "message"})) {
                NativeSettings::BidError bid;
                // The code is required once an error object is given; the message may be left out
                // and is then empty.
                auto code = error->find("code");
                if (code == error->end() || !code->is_number_integer() || code->get<int64_t>() < INT32_MIN ||
                    code->get<int64_t>() > INT32_MAX)
                    r.Fail("/headerBidding/error/code", "must be a whole number");
                else
                    bid.code = static_cast<int32_t>(code->get<int64_t>());
                r.Text(*error, "/headerBidding/error", "message", bid.message);
                s.headerBidding.error = bid;
            }
        }
    }
    if (auto it = doc.find("adQuality");
        it != doc.end() && r.Object(*it, "/adQuality", {"initSeconds", "initError"})) {
        r.Seconds(*it, "/adQuality", "initSeconds", s.adQuality.initSeconds);
        r.OptionalText(*it, "/adQuality", "initError", s.adQuality.initError);
    }
    if (auto it = doc.find("attribution"); it != doc.end()) {
        // Null drops the record but leaves adid at its default, since the id is kept beside the
        // record and not inside it.
        if (it->is_null()) {
            s.attribution.record.reset();
        } else if (r.Object(*it, "/attribution",
                            {"adid", "network", "trackerName", "trackerToken", "campaign", "adgroup", "creative",
                             "clickLabel", "costType", "costAmount", "costCurrency", "installReferrer"})) {
            // The dereference relies on s being fresh: the record starts out filled with defaults,
            // and only the null branch above empties it.
            NativeSettings::AttributionRecord& a = *s.attribution.record;
            r.Text(*it, "/attribution", "adid", s.attribution.adid);
            r.Text(*it, "/attribution", "network", a.network);
            r.Text(*it, "/attribution", "trackerName", a.trackerName);
            r.Text(*it, "/attribution", "trackerToken", a.trackerToken);
            r.Text(*it, "/attribution", "campaign", a.campaign);
            r.Text(*it, "/attribution", "adgroup", a.adgroup);
            r.Text(*it, "/attribution", "creative", a.creative);
            r.Text(*it, "/attribution", "clickLabel", a.clickLabel);
            r.Text(*it, "/attribution", "costType", a.costType);
            r.Text(*it, "/attribution", "costCurrency", a.costCurrency);
            r.Text(*it, "/attribution", "installReferrer", a.installReferrer);
            // Null and absent both leave the cost unset. Unlike the other numbers it has no lower
            // bound.
            if (auto cost = it->find("costAmount"); cost != it->end() && !cost->is_null()) {
                if (!cost->is_number()) r.Fail("/attribution/costAmount", "must be a number or null");
                else a.costAmount = cost->get<double>();
            }
        }
    }
    // Errors from all the sections surface here, so a partly filled s is never returned.
    if (r.failed()) return R::Fail(r.error());
    return R::Ok(std::move(s));
}

Result<NativeSettings> NativeSettings::Load(const std::string& path) {
    // Binary mode passes the file's bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<NativeSettings>::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so parse errors begin with it.
    return Parse(text.str(), path);
}

}  // namespace Engine
