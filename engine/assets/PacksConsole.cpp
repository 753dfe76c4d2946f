// The console's asset-pack commands: what is mounted, and fetching a pack as a row would.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/AssetPacks.h"
#include "engine/assets/HttpDownload.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

Value PacksCommand(Console& con, const std::vector<std::string>& a) {
    Value r = Value::MakeObject();
    IAssetDelivery& service = IAssetDelivery::Get();
    if (a.empty() || a[0] == "list") {
        Value mounted = Value::MakeArray();
        for (const auto& name : AssetPacks::Mounted()) mounted.Append(Value(name));
        r.Set("mounted", mounted);
        if (auto* local = dynamic_cast<LocalAssetDelivery*>(&service))
            r.Set("source", Value(RedactedUrl(local->SourceDir())));
        return r;
    }
    if (a[0] == "fetch") {
        if (a.size() != 2) throw ConsoleError("usage: packs fetch NAME");
        auto req = service.RetrieveBundle(a[1]);
        // Frames go on while it downloads, as they would behind the row; real time too,
        // since the transfer runs on its own thread.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!req->isDone() && std::chrono::steady_clock::now() < until) {
            con.runtime().Step(con.dt());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!req->isDone())
            throw ConsoleError("asset pack \"" + a[1] + "\" is still downloading after 5 minutes");
        if (req->status() == AssetDeliveryStatus::Failed)
            throw ConsoleError(std::string(AssetDeliveryErrorName(req->error())) + ": " + req->errorText());
        r.Set("pack", Value(a[1]));
        r.Set("files", Value(int64_t(AssetPacks::List(a[1]).size())));
        return r;
    }
    throw ConsoleError("unknown packs command '" + a[0] + "' (list, fetch NAME)");
}

const bool registered = (Console::Register("packs", PacksCommand), true);

}  // namespace
}  // namespace engine
