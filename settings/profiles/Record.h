/*
 * Gives each record type its creation, loading, saving and storage registration from a single
 * field list. Each operation builds a small visitor and passes it to the record's Fields, which
 * calls Value, Record or List per field; nested records repeat the operation on themselves. The
 * usual order is FromJson, then InitParams to fill gaps and link owners, then AttachAt followed by
 * AddAllParamsToCache to register paths. Loading bypasses setters and list callbacks, so it
 * reports nothing, while values arriving from the storage go through the setters.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/JsonValue.h"
#include "settings/profiles/BaseData.h"
#include "settings/profiles/ProfileDefaults.h"
#include "settings/profiles/ProfileList.h"

namespace Balancy::Data {

namespace detail {

template <class T>
struct IsRecordPointer : std::false_type {};
// True for shared pointers to records, false for texts. The list code branches on it at compile
// time, so a text list never instantiates calls to record methods.
template <class R>
struct IsRecordPointer<std::shared_ptr<R>> : std::is_base_of<BaseData, R> {};

inline ZUDiru::Utils::JsonValue ToJsonValue(bool value) { return ZUDiru::Utils::JsonValue(value); }
inline ZUDiru::Utils::JsonValue ToJsonValue(int32_t value) { return ZUDiru::Utils::JsonValue(value); }
inline ZUDiru::Utils::JsonValue ToJsonValue(int64_t value) { return ZUDiru::Utils::JsonValue(value); }
// An unset text is written as null, which the matching reader turns back into an unset text.
inline ZUDiru::Utils::JsonValue ToJsonValue(const Text& value) {
    return value ? ZUDiru::Utils::JsonValue(*value) : ZUDiru::Utils::JsonValue(nullptr);
}
inline ZUDiru::Utils::JsonValue ToJsonValue(const std::string& value) { return ZUDiru::Utils::JsonValue(value); }

// False (value untouched) when the stored value is of another kind or out of range.
inline bool FromJsonValue(const ZUDiru::Utils::JsonValue& json, bool& out) {
    const bool* value = json.AsBool();
    if (!value) return false;
    out = *value;
    return true;
}
inline bool FromJsonValue(const ZUDiru::Utils::JsonValue& json, int64_t& out) {
    if (!json.IsInteger()) return false;
    out = json.ToInt64();
    return true;
}
inline bool FromJsonValue(const ZUDiru::Utils::JsonValue& json, int32_t& out) {
    // Read wide first, then narrowed: 3000000000 passes the integer check but not the range check,
    // so the field keeps its old value.
    int64_t wide = 0;
    if (!FromJsonValue(json, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(wide);
    return true;
}
inline bool FromJsonValue(const ZUDiru::Utils::JsonValue& json, Text& out) {
    // Null counts as a successful read and clears the text, whereas a member missing from the
    // table never gets here and leaves it alone.
    if (json.IsNull()) {
        out.reset();
        return true;
    }
    const std::string* text = json.AsString();
    if (!text) return false;
    out = *text;
    return true;
}
inline bool FromJsonValue(const ZUDiru::Utils::JsonValue& json, std::string& out) {
    // A plain string has no unset state, so null is refused; in a text list such an entry is
    // skipped.
    const std::string* text = json.AsString();
    if (!text) return false;
    out = *text;
    return true;
}

}  // namespace detail

// The operations every record shares, written once over the record's field
// list. A record lists its fields in
//   template <class V> void Fields(V& v)
// with v.Value(storageName, field, &Record::Setter) for values,
// v.Record(storageName, field) for a nested record without setter,
// v.Record(storageName, field, &Record::Setter) for one with a setter and
// v.List(storageName, field) for a list.
template <class Derived, class Base = BaseData>
class Record : public Base {
public:
    std::string_view TypeName() const override { return Derived::kTypeName; }

    // A new record from the storage's default document for the type, else blank.
    static std::shared_ptr<Derived> Instantiate() {
        // The record must be owned by a shared pointer before InitParams runs, since linking calls
        // shared_from_this. Defaults are read first, so InitParams creates only the nested records
        // they left out.
        auto record = std::make_shared<Derived>();
        if (const ZUDiru::Utils::JsonTable* defaults = ProfileDefaults::Find(Derived::kTypeName))
            record->FromJson(*defaults);
        record->InitParams();
        return record;
    }

    // Can run repeatedly: nested records already present are kept, while links and list callbacks
    // are set anew.
    void InitParams() override {
        InitVisitor visitor{Self()};
        Self().Fields(visitor);
    }

    void AddAllParamsToCache(const std::string& path) override {
        CacheVisitor visitor{Self(), path};
        Self().Fields(visitor);
    }

    ZUDiru::Utils::JsonTable ToJson() const override {
        ZUDiru::Utils::JsonTable table;
        WriteVisitor visitor{table};
        // Fields is non-const because the reading visitors need to write. The write visitor only
        // reads the fields, which is what makes dropping const acceptable here.
        const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(visitor);
        return table;
    }

    void FromJson(const ZUDiru::Utils::JsonTable& table) override {
        ReadVisitor visitor{table};
        Self().Fields(visitor);
    }

protected:
    // The setter of a nested record: the new one joins this record's place.
    template <class R>
    void SetRecord(std::shared_ptr<R>& field, std::shared_ptr<R> value, const char* storageName) {
        // Compares pointers, not contents: another record with equal values still counts as a
        // change.
        if (field == value) return;
        field = std::move(value);
        if (field) {
            field->LinkTo(this->shared_from_this());
            PlaceNested(*field, storageName);
        }
        // Reports the field itself with an empty value, also when it was set to null. The nested
        // values were already registered by PlaceNested.
        this->ReportChange(storageName, std::monostate{});
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    std::string FieldPath(const char* storageName) const { return this->Path() + storageName; }

    // Moves a record, and through its own walk the records below it, to a full path. With storage,
    // "profile/Bag" becomes the nested path "profile/Bag/"; without storage the path is emptied,
    // which is how a detach spreads downwards.
    template <class R>
    void PlaceNested(R& nested, const std::string& nestedPath) {
        nested.AttachAt(this->Storage(), this->Storage() ? nestedPath + "/" : std::string());
        nested.AddAllParamsToCache(nested.Path());
    }
    // A char pointer is taken as a field name of this record and gets its path in front; the
    // std::string overload expects a complete path.
    template <class R>
    void PlaceNested(R& nested, const char* storageName) {
        PlaceNested(nested, FieldPath(storageName));
    }

    template <class T>
    void PlaceList(ProfileList<T>& list, const char* storageName) {
        if constexpr (detail::IsRecordPointer<T>::value) {
            const std::string listPath = FieldPath(storageName);
            // The index is part of the path, so the second item of "Items" under "profile/" sits
            // at "profile/Items/1/". Null entries are skipped but still use up their index.
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i]) continue;
                list[i]->LinkTo(this->shared_from_this());
                PlaceNested(*list[i], listPath + "/" + std::to_string(i));
            }
        } else {
            (void)list;
            (void)storageName;
        }
    }

    template <class T>
    void BindList(ProfileList<T>& list, const char* storageName) {
        // Captures the record and list by address, which works because the list is a field of the
        // record and dies with it. The name pointer is kept too, so it must outlive the list, as a
        // string literal does.
        list.Bind([this, &list, storageName] {
            // An insert or removal shifts later indices, so the items are placed again before the
            // change is reported.
            PlaceList(list, storageName);
            this->ReportChange(storageName, std::monostate{});
        });
    }

    struct InitVisitor {
        Derived& self;
        template <class T, class S>
        void Value(const char*, T&, S) {}
        template <class R, class... S>
        void Record(const char*, std::shared_ptr<R>& field, S...) {
            // Instantiate runs InitParams on the new record in turn, so a record type must not
            // contain itself through such fields, directly or in a circle, or creation would never
            // end.
            if (!field) field = R::Instantiate();
            field->LinkTo(self.shared_from_this());
            // Repeated even for an existing record, because loading may have put unlinked records
            // into its lists.
            field->InitParams();
        }
        template <class T>
        void List(const char* storageName, ProfileList<T>& list) {
            // Text lists are bound as well; their changes need reporting though they have no items
            // to link.
            self.BindList(list, storageName);
            if constexpr (detail::IsRecordPointer<T>::value) {
                for (const T& item : list) {
                    if (!item) continue;
                    item->LinkTo(self.shared_from_this());
                    item->InitParams();
                }
            }
        }
    };

    struct CacheVisitor {
        Derived& self;
        const std::string& path;
        template <class T, class S>
        void Value(const char* storageName, T& field, S setter) {
            platform::liveops::ProfileStorage* storage = self.Storage();
            // Only values stop here when detached. Record and List carry on without storage, so
            // the nested records lose their places too.
            if (!storage) return;
            // The storage keeps the action below, so a weak pointer stops it from keeping a
            // dropped record alive; once the record is gone, the action does nothing.
            std::weak_ptr<BaseData> weak = self.shared_from_this();
            storage->Register(path + storageName, BaseData::ToProfileValue(field),
                              [weak, setter](const platform::liveops::ProfileValue& value) {
                                  // A value of the wrong kind or out of range never reaches the
                                  // setter, so the field stays as it was.
                                  auto record = weak.lock();
                                  if (!record) return;
                                  if (auto typed = BaseData::FromProfileValue<T>(value))
                                      (static_cast<Derived&>(*record).*setter)(*typed);
                              });
        }
        template <class R, class... S>
        void Record(const char* storageName, std::shared_ptr<R>& field, S...) {
            if (platform::liveops::ProfileStorage* storage = self.Storage())
                storage->Register(path + storageName, std::monostate{});
            // Runs even without storage, to pass the detachment on.
            if (field) self.PlaceNested(*field, path + storageName);
        }
        template <class T>
        void List(const char* storageName, ProfileList<T>& list) {
            if (platform::liveops::ProfileStorage* storage = self.Storage())
                storage->Register(path + storageName, std::monostate{});
            // PlaceList builds on the record's own path rather than the visitor's, so AttachAt
            // must have set the same path before this walk.
            self.PlaceList(list, storageName);
        }
    };

    struct WriteVisitor {
        ZUDiru::Utils::JsonTable& table;
        template <class T, class S>
        void Value(const char* storageName, T& field, S) {
            table.insert_or_assign(storageName, detail::ToJsonValue(field));
        }
        template <class R, class... S>
        void Record(const char* storageName, std::shared_ptr<R>& field, S...) {
            // A null record is still written, so the table has an entry for each listed field.
            table.insert_or_assign(storageName, field ? ZUDiru::Utils::JsonValue(field->ToJson())
                                                      : ZUDiru::Utils::JsonValue(nullptr));
        }
        template <class T>
        void List(const char* storageName, ProfileList<T>& list) {
            ZUDiru::Utils::JsonList items;
            items.reserve(list.size());
            for (const T& item : list) {
                if constexpr (detail::IsRecordPointer<T>::value)
                    items.push_back(item ? ZUDiru::Utils::JsonValue(item->ToJson())
                                         : ZUDiru::Utils::JsonValue(nullptr));
                else
                    items.push_back(detail::ToJsonValue(item));
            }
            table.insert_or_assign(storageName, ZUDiru::Utils::JsonValue(std::move(items)));
        }
    };

    struct ReadVisitor {
        const ZUDiru::Utils::JsonTable& table;
        const ZUDiru::Utils::JsonValue* Member(const char* storageName) const {
            auto found = table.find(storageName);
            return found == table.end() ? nullptr : &found->second;
        }
        template <class T, class S>
        void Value(const char* storageName, T& field, S) {
            // The result is ignored on purpose: a value that does not fit leaves the field
            // unchanged.
            if (const ZUDiru::Utils::JsonValue* value = Member(storageName)) detail::FromJsonValue(*value, field);
        }
        template <class R, class... S>
        void Record(const char* storageName, std::shared_ptr<R>& field, S...) {
            const ZUDiru::Utils::JsonValue* value = Member(storageName);
            const ZUDiru::Utils::JsonTable* nested = value ? value->AsTable() : nullptr;
            // A missing, null or non-table member leaves the nested record as it is; it does not
            // clear it.
            if (!nested) return;
            if (!field) field = R::Instantiate();
            // Merges into the record, so members absent from the nested table keep their current
            // or default values.
            field->FromJson(*nested);
        }
        template <class T>
        void List(const char* storageName, ProfileList<T>& list) {
            const ZUDiru::Utils::JsonValue* value = Member(storageName);
            const ZUDiru::Utils::JsonList* items = value ? value->AsList() : nullptr;
            // A missing list keeps the old items, but a stored empty list goes on and empties it.
            if (!items) return;
            std::vector<T> read;
            read.reserve(items->size());
            for (const ZUDiru::Utils::JsonValue& item : *items) {
                if constexpr (detail::IsRecordPointer<T>::value) {
                    using R = typename T::element_type;
                    const ZUDiru::Utils::JsonTable* entry = item.AsTable();
                    // Entries that are no table, null included, are dropped and later ones move
                    // up: a record, a null and a record read as two items.
                    if (!entry) continue;
                    auto record = R::Instantiate();
                    // The entry is laid over the type's defaults, which fill whatever it lacks.
                    record->FromJson(*entry);
                    read.push_back(std::move(record));
                } else {
                    T text{};
                    if (detail::FromJsonValue(item, text)) read.push_back(std::move(text));
                }
            }
            // Swaps the whole list without calling its callback. New records have no link to their
            // owner until InitParams runs, so that must follow a load.
            list.Replace(std::move(read));
        }
    };
};

}  // namespace Balancy::Data
