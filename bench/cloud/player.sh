#!/usr/bin/env bash
# Writes the pgbench script of one simulated player: the stored functions the service calls
# for the load generator's player, in its order and with its values (sign up, load its
# record, create it, WRITES field writes, read it back; the sign-up first takes from its
# address's sign-in budget, every request after it from the player's budget; each write
# checks the player's quota), so that pgbench gives the database's own rate for the same
# work. The figures are the service's settings of the same names (cloud.json).
#   bench/cloud/player.sh WRITES BURST PER_SECOND SIGN_IN_BURST SIGN_IN_PER_SECOND \
#       QUOTA_BYTES QUOTA_LEAVES >player.sql
set -euo pipefail
writes=${1:-20}
burst=${2:-120}
per_second=${3:-10}
sign_in_burst=${4:-30}
sign_in_per_second=${5:-1}
quota_bytes=${6:-1048576}
quota_leaves=${7:-10000}
budget="$burst::double precision, $per_second::double precision"
take="SELECT take_request(:uid, $budget);"
quota=":node, $quota_bytes::bigint, $quota_leaves::bigint"
# A read of the player's own record and a field write each take their budget in the same
# statement, as the service sends them; the record's creation may move the earned fields,
# so the service reads them between its budget and its write.
read_own="SELECT t.admitted, r.leaf_path, r.leaf_value FROM (SELECT take_request(:uid, $budget) AS admitted OFFSET 0) t LEFT JOIN LATERAL read_subtree(CASE WHEN t.admitted THEN :node END) r ON true;"
echo "SELECT take_request('address:127.0.0.1', $sign_in_burst::double precision, $sign_in_per_second::double precision);"
echo "SELECT signed_user AS uid, 'users/' || signed_user AS node FROM sign_in('device', md5(random()::text) || md5(random()::text), md5(random()::text), '', md5(random()::text) || md5(random()::text), 5184000)"
echo '\gset'
echo "$read_own"
echo "$take"
echo "SELECT node_integer(:node || '/CurrLevel'), node_integer(:node || '/Gold');"
echo "SELECT write_subtree(:uid, 'pgbench', 1, :node, json_build_object(:node || '/IsTest', 'false', :node || '/CurrLevel', '0', :node || '/CurrTextureIndex', '0', :node || '/Life', '0', :node || '/CurrItems', '\"\"', :node || '/ItemsUnlocked', '\"\"', :node || '/Gold', '0'), $quota);"
fields=(Pilot Visits CurrItems Motto) # of no rule: the level, the gold, the kits and the ships follow the service's
for ((write = 0; write < writes; write++)); do
    field=${fields[$((write % 4))]}
    value=$write # the text fields take a string
    if ((write % 4 >= 2)); then value="\"$write\""; fi
    echo "SELECT CASE WHEN take_request(:uid, $budget) THEN write_subtree(:uid, 'pgbench', $((write + 2)), :node || '/$field', json_build_object(:node || '/$field', '$value'), $quota) ELSE 'throttled' END;"
done
echo "$read_own"
