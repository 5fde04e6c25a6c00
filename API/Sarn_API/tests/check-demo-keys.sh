#!/bin/sh
# usage: check-demo-keys.sh OPENSSL LIBRARY-FOLDER KEY-FOLDER
# The demo public key and certificate beside the library belong to the private keys of the key folder, and the
# private keys are readable by their owner alone.
set -eu
openssl=$1 lib=$2 keys=$3
[ "$("$openssl" pkey -in "$keys/partner.key" -pubout)" = "$("$openssl" pkey -pubin -in "$lib/public.key")" ]
[ "$("$openssl" pkey -in "$keys/uidai_auth_stage.key" -pubout)" = "$("$openssl" x509 -in "$lib/uidai_auth_stage.cer" -noout -pubkey)" ]
for key in "$keys/partner.key" "$keys/uidai_auth_stage.key"; do
  [ "$(stat -c %a "$key")" = 600 ]
done
echo "demo keys pair up"
