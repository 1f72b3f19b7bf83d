library L;
uses
  A;
exports
  Foo,
  Bar;
begin
end.
