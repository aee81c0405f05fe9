# The filter of a test catalogue, run by msgfilter on each text of an English one.
# Its header: a plural rule that English has not, under which 21 takes the singular form.
/^Project-Id-Version: /,$ {
  s/^Plural-Forms: .*/Plural-Forms: nplurals=2; plural=(n%10!=1 || n%100==11);/
  b
}
# Every other text: itself between brackets, each of its lines.
s/.*/⟦&⟧/
